/*
 * Chooses, loads and swaps menu files, and puts the operator back on the item he left. At the
 * start a named file is tried first and the data directory is searched if it does not exist.
 * run_push_menu_file saves file, menu, item text and directory in an entry at the front of
 * run.chain; run_pop_menu_file takes that entry back. Both free the loaded menus before loading
 * others, so what is needed later is copied out beforehand.
 */
#include "apps/menu/menu_files.h"

#include "apps/menu/chain_file.h"
#include "apps/menu/directories.h"
#include "apps/menu/path_argument.h"
#include "apps/menu/program_state.h"
#include "base/command_line.h"
#include "base/video.h"
#include "forms/dos_command.h"
#include "forms/file_chooser.h"
#include "menus/menu_engine.h"
#include "platform/dos_file_info.h"
#include "platform/dos_path.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/windows.h"
#include "utilrt/menus/manual_viewer.h"
#include "utilrt/menus/menu_engine.h"

namespace {

constexpr char MENU_PATTERN[] = "\\*.MEN";
constexpr int LOAD_HELP_ON_DISK = 1;

std::string without_blanks(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c != ' ') out += c;
    }
    return out;
}

bool exists(const std::string& file) { return ut::path_accessible(ut::pstr(file)) != 0; }

// The screen drawn again from the window stack over the menu file's
// background.
void refresh_screen() { ut::win_redraw_all(); }

// The data directory's .MEN files: none, one (taken) or a choice.
void find_menu_file() {
    std::string dir = run.data_directory;
    // The pattern brings its own backslash: "C:\" is cut to "C:" and gives "C:\*.MEN".
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    const std::string pattern = dir + MENU_PATTERN;
    dos_find_record record;
    int found = 0;
    std::string first;
    // The search stops at the second file, because two are enough to need the chooser. Directories
    // and volume labels that match the pattern are not counted.
    for (uint16_t rc = dos_find_first(pattern.c_str(), 0xFF, &record); rc == DOS_OK && found < 2;
         rc = dos_find_next(&record)) {
        if ((record.attribute & (DOS_ATTR_DIRECTORY | DOS_ATTR_VOLUME)) != 0) continue;
        if (found == 0) first = record.name;
        ++found;
    }
    if (found == 1) {
        run.menu_file = dir + "\\" + first;
    } else if (found > 1) {
        char chosen[FCH_PATH_MAX + 1] = {};
        fch_choose_file(chosen, sizeof chosen, pattern.c_str(), FCH_PROGRAM_ATTRIBUTES, FCH_PROGRAM_EXCLUDED, 0, 0);
        // If the chooser gives back an empty name, run_choose_menu_file returns false without
        // loading.
        run.menu_file = without_blanks(chosen);
    }
}

} // namespace

bool run_load_menu_file() {
    run.menus.path = run.menu_file;
    ut::mnu_load(&run.menus, 0, 0, LOAD_HELP_ON_DISK);
    return run.menus.current_menu != nullptr;
}

bool run_choose_menu_file() {
    run.chain.clear();
    run.reselect_menu = 0;
    run.reselect_text.clear();
    run.menu_file = cfg_check_path_argument(".MEN");
    run_read_chain_file();
    for (int i = 1; i < arg_count(); ++i) {
        const std::string a = arg_value(i);
        if (a.compare(0, 3, "-AE") != 0) continue;
        // The number follows the letters directly and is kept to one byte: "-AE12" gives menu 12,
        // "-AE258" gives 2. Read after the chain file, it replaces a menu number set before, and
        // the last -AE on the line counts.
        run.reselect_menu = static_cast<uint8_t>(ut::str_to_int(ut::pstr(a.substr(3))) & 0xFF);
        if (i + 1 < arg_count()) run.reselect_text = arg_value(i + 1);
    }
    for (char& c : run.reselect_text) {
        // Byte A8 hex stands for a blank, so an item text of several words can travel as one
        // argument.
        if (c == '\xA8') c = ' ';
    }
    if (!exists(run.menu_file)) {
        // The number and text belong to the file that was named; in another file they could point
        // to an unrelated item.
        run.reselect_menu = 0;
        run.reselect_text.clear();
        find_menu_file();
    }
    if (run.menu_file.empty()) return false;
    return run_load_menu_file();
}

void run_reselect(uint8_t menu, const std::string& text) {
    mnu_context* ctx = &run.menus;
    if (menu == 0 || ctx->menus[menu] == nullptr) {
        ut::mnu_open(ctx, ctx->current_menu);
        ut::mnu_highlight(ctx);
        return;
    }
    ut::mnu_open_path(ctx, menu);
    mnu_menu* m = ctx->current_menu;
    if (m == nullptr || m->first == nullptr || ctx->current_item == nullptr) return;
    // The items form a ring, so the walk needs no test for null. With items A, B, C and A current,
    // it looks at B, then C, and stops at A.
    mnu_item* it = ctx->current_item->next;
    while (it->text != text && it != m->first) it = it->next;
    ctx->current_item = m->current = it;
    ut::mnu_highlight(ctx);
}

void run_open_manual() {
    std::string name = without_blanks(run.menu_file);
    // "C:\ZN\MAIN.MEN" becomes "C:\ZN\MAIN.MAN"; a name under three characters is left alone.
    if (name.size() >= 3) name.replace(name.size() - 3, 3, "MAN");
    ut::man_open(ut::pstr(name));
}

void run_push_menu_file(std::string file, std::string directory) {
    run_chain_entry entry;
    entry.menu_file = run.menu_file;
    entry.menu = run.menus.current_menu != nullptr ? run.menus.current_menu->number : 0;
    entry.item_text = run.menus.current_item != nullptr ? run.menus.current_item->text.substr(0, RUN_ITEM_TEXT_MAX) : "";
    if (!directory.empty()) {
        // The directory is noted when the item brings its own. An empty one in the entry means
        // that the way back changes no directory.
        entry.directory = run_current_directory();
        if (run_change_directory(directory) != DOS_OK) {
            dos_report_error(DOS_ENOPATH, nullptr);
            // Leaving here, before the menus are freed, keeps the present menu file loaded and
            // usable.
            return;
        }
    }
    ut::mnu_free(&run.menus);
    run.menu_file = file.substr(0, RUN_PATH_MAX);
    const bool loaded = run_load_menu_file();
    refresh_screen();
    if (loaded) {
        // The entry joins the chain after the load has succeeded, so a failed load leaves nothing
        // to pop.
        run.chain.push_front(entry);
        run_open_manual();
        ut::mnu_open(&run.menus, run.menus.current_menu);
        ut::mnu_highlight(&run.menus);
    } else {
        ut::mnu_free(&run.menus);
        // The old directory comes back before the old file is loaded, since its name may be
        // relative to that directory. The saved menu number and text then find the item again.
        if (!entry.directory.empty()) run_change_directory(entry.directory);
        run.menu_file = entry.menu_file;
        run_load_menu_file();
        refresh_screen();
        run_open_manual();
        run_reselect(entry.menu, entry.item_text);
    }
    run.status_redraw = true;
}

bool run_pop_menu_file() {
    if (run.chain.empty()) return false;
    // The entry is copied because pop_front destroys the element it came from.
    const run_chain_entry entry = run.chain.front();
    run.chain.pop_front();
    ut::mnu_free(&run.menus);
    run.menu_file = entry.menu_file;
    if (!entry.directory.empty()) run_change_directory(entry.directory);
    const bool loaded = run_load_menu_file();
    refresh_screen();
    // The entry is already off the chain here, and false makes the key loop go on to the quit
    // question.
    if (!loaded) return false;
    run_open_manual();
    run.status_redraw = true;
    run_reselect(entry.menu, entry.item_text);
    return true;
}
