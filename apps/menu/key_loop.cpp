/*
 * Reads keys and turns them into menu movement, built-in operations or the action of a chosen
 * item. one_pass handles one key: it redraws the status if asked, highlights, reads, and hands the
 * key to a menu hot key or to act_on. Chosen items end in run_item, which dispatches on the type
 * letter. Quitting is a request in run.quit; run_key_loop settles it by going back to the previous
 * menu file or by asking the operator.
 */
#include "apps/menu/key_loop.h"

#include "apps/menu/batch_file.h"
#include "apps/menu/directories.h"
#include "apps/menu/logon.h"
#include "apps/menu/menu_files.h"
#include "apps/menu/program_state.h"
#include "apps/menu/run_programs.h"
#include "base/keyboard.h"
#include "base/paths.h"
#include "forms/field_editor.h"
#include "forms/screen_saver.h"
#include "menus/menu_engine.h"
#include "utilrt/base/helpers.h"
#include "utilrt/forms/message_boxes.h"
#include "utilrt/forms/screen_saver.h"
#include "utilrt/menus/menu_engine.h"

namespace {

constexpr char ALL_PROTECTED[] = "All Items Are Protected - You MUST Log On, (Alt-L), OR Quit, (Alt-X)";
constexpr char PATH_NOT_FOUND[] = "PATH NOT FOUND";
constexpr char QUIT_QUESTION[] = "Quit Program [Y/N]";
constexpr char DATA_PATH_TITLE[] = "Path To Data Files";
constexpr char DATA_PATH_PICTURE[] = "67X";

mnu_context* menus() { return &run.menus; }

bool available(const mnu_item* item) { return item != nullptr && ut::mnu_available(item); }

// In a bar menu the neighbouring item lies across, in other menus down, so the step follows the
// layout of the current menu.
void step_next() {
    if (run.menus.current_menu != nullptr && run.menus.current_menu->bar != 0) {
        ut::mnu_step_across(menus(), 1);
    } else {
        ut::mnu_step(menus(), 1);
    }
}

// After a logon every open menu is drawn again for the new level.
void redraw_for_new_level() { mnu_redraw_open(menus()); }

void logon() {
    zn::sec_logon();
    if (run.menus.current_menu != nullptr) redraw_for_new_level();
}

// Opens the menu an M item names. A number of 0 or less, an unknown menu or the current menu
// itself is ignored.
void open_submenu(mnu_item* item) {
    const int n = mnu_target_number(item->target);
    if (n <= 0) return;
    mnu_menu* target = mnu_target_menu(menus(), item);
    if (target == nullptr || target == run.menus.current_menu) return;
    // A target that already has a window is reached by its path, and its parent link stays as it
    // is.
    if (target->window != nullptr) {
        ut::mnu_open_path(menus(), n);
        return;
    }
    // The parent is set at the moment of opening, so leave_menu returns to the menu the operator
    // came from.
    target->parent = run.menus.current_menu->number;
    run.menus.current_menu = target;
    ut::mnu_open(menus(), target);
    run.menus.current_item = target->current;
    run.menus.pull_down_count = 0;
}

// Goes back one menu. A pending jump goes first: its origin is cleared before the path is opened,
// so that it is used once. A top menu, with parent 0, stays open.
void leave_menu() {
    if (mnu_module.jumped_from != 0) {
        const int back = mnu_module.jumped_from;
        mnu_module.jumped_from = 0;
        ut::mnu_open_path(menus(), back);
        return;
    }
    mnu_menu* m = run.menus.current_menu;
    if (m == nullptr || m->parent == 0 || run.menus.menus[m->parent] == nullptr) return;
    mnu_menu* parent = run.menus.menus[m->parent];
    ut::mnu_close(menus(), m);
    // Remembering the item here lets open_submenu start on it when this menu is opened again.
    m->current = run.menus.current_item;
    run.menus.current_menu = parent;
    run.menus.current_item = parent->current;
    run.menus.pull_down_count = 0;
    // The parent may have no window, for instance when a jump opened the submenu without it; it is
    // then opened now.
    if (parent->window == nullptr) ut::mnu_open(menus(), parent);
}

// Enter and a hot letter: the jumped-from rule around the item.
void choose(mnu_item* item) {
    if (!available(item)) return;
    // An origin left by an earlier jump is dropped before an item of another type than P runs. An
    // origin found after run_item was therefore kept for a P item or set while the item ran, and
    // the menu goes back there.
    if (mnu_module.jumped_from != 0 && item->type != 'P') mnu_module.jumped_from = 0;
    run_item(menus(), item);
    if (mnu_module.jumped_from != 0) {
        const int back = mnu_module.jumped_from;
        mnu_module.jumped_from = 0;
        ut::mnu_open_path(menus(), back);
    }
}

void ask_saver_delay() { run.saver_delay = ut::ssv_ask_delay(); }

void ask_data_path() {
    run_clear_path_field();
    zn::cfg_ask_data_path();
    run.status_redraw = true;
}

// The idle work while a key is awaited: the clock and the lock keys, then
// what was installed before (the screen saver).
void (*idle_before)() = nullptr;
void idle() {
    run_show_clock();
    if (idle_before != nullptr) idle_before();
}

uint8_t read_key() {
    // Checked at each key, so idle is put back if other code has replaced the hook. Without the
    // test idle would save itself as idle_before and call itself without end.
    if (kbd_idle_hook != idle) {
        idle_before = kbd_idle_hook;
        kbd_idle_hook = idle;
    }
    return kbd_upcase(kbd_read_hook());
}

bool quit_confirmed() {
    ut::pstr answer;
    ut::msg_prompt_value(&answer, 'C', ut::pstr(QUIT_QUESTION), ut::pstr("Y"), ut::pstr("U"), ut::pstr(""),
                         ut::str_check_yes_no, ut::str_no_help);
    // Esc, an empty answer and anything that does not begin with Y count as no.
    return fld_exit_key != KEY_ESC && answer.size() > 0 && answer.at(0) == 'Y';
}

void act_on(uint8_t key, bool extended) {
    mnu_context* ctx = menus();
    if (!extended) {
        switch (key) {
        case KEY_ESC:
            leave_menu();
            return;
        case KEY_ENTER:
            choose(ctx->current_item);
            return;
        default:
            if (ut::mnu_hot_key(key, ctx) == 1) choose(ctx->current_item);
            return;
        }
    }
    switch (key) {
    case KEY_UP: ut::mnu_step(ctx, 0); break;
    case KEY_DOWN: ut::mnu_step(ctx, 1); break;
    case KEY_LEFT: ut::mnu_step_across(ctx, 0); break;
    case KEY_RIGHT: ut::mnu_step_across(ctx, 1); break;
    case KEY_HOME: ut::mnu_first_item(ctx); break;
    case KEY_END: ut::mnu_last_item(ctx); break;
    case KEY_F1: ut::mnu_item_help(ctx); break;
    case KEY_ALT_U: zn::run_password_update(); break;
    case KEY_ALT_S: ask_data_path(); break;
    case KEY_ALT_L: logon(); break;
    case KEY_ALT_X: run.quit = true; break;
    case KEY_ALT_V: ask_saver_delay(); break;
    default: break;
    }
}

void one_pass() {
    mnu_context* ctx = menus();
    if (run.status_redraw) run_show_status();
    // The current item may be unavailable, for example after the level has changed; one step looks
    // for another before the highlight is drawn.
    if (!available(ctx->current_item)) step_next();
    ut::mnu_highlight(ctx);
    uint8_t key = read_key();
    // These flags describe the key just read, so they are copied before an alert or a prompt can
    // read another one.
    bool extended = kbd_last_extended != 0;
    const bool from_mouse = kbd_from_mouse != 0;
    // Esc, Alt-L and Alt-X pass without the alert, since they are the ways out of a fully
    // protected menu. The alert does not swallow other keys; they go on below, and choose refuses
    // an unavailable item itself.
    if (!available(ctx->current_item) && !(key == KEY_ESC && !extended) &&
        !(extended && (key == KEY_ALT_L || key == KEY_ALT_X))) {
        ut::msg_alert(ut::pstr(ALL_PROTECTED));
    }
    // Down on an M item of a bar menu becomes Enter and so opens the submenu. A Down that comes
    // from the mouse stays a movement.
    if (extended && key == KEY_DOWN && !from_mouse && ctx->current_menu != nullptr && ctx->current_menu->bar != 0 &&
        ctx->current_item != nullptr && ctx->current_item->type == 'M') {
        key = KEY_ENTER;
        extended = false;
    }
    // Esc in a top menu quits, as Alt-X does (never as a key code that
    // begins with X).
    if (!extended && key == KEY_ESC && mnu_module.jumped_from == 0 &&
        (ctx->current_menu == nullptr || ctx->current_menu->parent == 0)) {
        run.quit = true;
        return;
    }
    // The hot keys of the menu file come before the built-in keys: if it claims the code of Alt-S,
    // its item runs and the data path prompt does not.
    if (extended && ctx->key_letters.test(key)) {
        mnu_run_hot_key(key, ctx, run_item);
    } else {
        act_on(key, extended);
    }
}

} // namespace

void zn::cfg_ask_data_path() {
    ut::pstr answer;
    for (;;) {
        ut::msg_prompt_value(&answer, 'C', ut::pstr(DATA_PATH_TITLE), ut::pstr(run.data_directory),
                             ut::pstr(DATA_PATH_PICTURE), ut::pstr(""), ut::str_accept_any, ut::str_no_help);
        // Esc leaves run.data_directory as it was; a blank answer or one that is no directory asks
        // again.
        if (fld_exit_key == KEY_ESC) return;
        const ut::pstr path = ut::str_remove_blanks(answer);
        if (path.size() > 0 && ut::path_is_directory(path) != 0) break;
    }
    char full[PATH_MAX_TEXT + 1] = {};
    std::string dir = path_canonical(full, ut::str_remove_blanks(answer).str().c_str());
    // The closing backslash goes, except on a root: "C:\DATA\" becomes "C:\DATA", while "C:\" with
    // its 3 characters stays whole.
    if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    if (!dir.empty()) run.data_directory = dir;
}

void run_item(mnu_context* ctx, mnu_item* item) {
    if (ctx->current_menu == nullptr || item == nullptr) return;
    const char type = item->type;
    if ((type == 'B' || type == 'C' || type == 'E') && !item->directory.empty()) {
        // B, C and E items with a directory run there. The old directory is noted before the
        // change, and a value left in run.saved_directory is what brings the program back after
        // the switch.
        run.saved_directory = run_current_directory();
        if (run_change_directory(item->directory) != DOS_OK) {
            // Nothing was entered, so there is nothing to return to; the item does not run.
            run.saved_directory.clear();
            run.data_directory = run_current_directory();
            ut::msg_alert(ut::pstr(PATH_NOT_FOUND));
            return;
        }
    } else {
        run.saved_directory.clear();
    }
    switch (type) {
    case 'B': run_item_b(item); break;
    case 'C':
    case 'D':
    case 'E': run_item_cde(item); break;
    case 'H': ut::mnu_item_help(ctx); break;
    case 'J': ut::mnu_open_path(ctx, mnu_target_number(item->target)); break;
    case 'L': logon(); break;
    case 'M': open_submenu(item); break;
    case 'O': run_item_o();
    case 'Q': run.quit = true; break;
    case 'R': run_push_menu_file(item->target, item->directory); break;
    case 'S': ask_data_path(); break;
    case 'U': zn::run_password_update(); break;
    case 'W': run_write_batch_file(item->target); break;
    default: break;
    }
    if (!run.saved_directory.empty()) {
        // This also sets run.data_directory back and asks for the status fields to be redrawn.
        run_change_directory(run.saved_directory);
        run.saved_directory.clear();
    }
}

void run_key_loop() {
    for (;;) {
        one_pass();
        // With menu files on the chain, quitting means going back one file. The question comes
        // when the chain is empty or the previous file could not be brought back.
        if (run.quit && !run.chain.empty() && run_pop_menu_file()) run.quit = false;
        if (run.quit) {
            if (quit_confirmed()) return;
            run.quit = false;
        }
    }
}
