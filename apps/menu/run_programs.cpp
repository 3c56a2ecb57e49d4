/*
 * Prepares what a menu item is to run, then ends the process so that the outer loop can run it. An
 * item routine finds or asks for the program, builds the command tail, expands its parameter codes
 * and checks the lengths; only then does it close the menus and call run_by_exit. That call writes
 * the hand-over with a restart command taken from the current menu and item, and leaves through
 * std::exit. Whatever may still call the run off has to come before run_close_menus, since the
 * menus are gone after it.
 */
#include "apps/menu/run_programs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/menu/directories.h"
#include "apps/menu/program_state.h"
#include "apps/menu/zn_hand_off.h"
#include "base/command_line.h"
#include "base/keyboard.h"
#include "base/paths.h"
#include "base/video.h"
#include "forms/dos_command.h"
#include "forms/field_editor.h"
#include "forms/file_chooser.h"
#include "menus/menu_engine.h"
#include "utilrt/menus/menu_engine.h"
#include "menus/parameter_codes.h"
#include "platform/command_interpreter.h"
#include "platform/loop_area.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/message_boxes.h"

namespace {

constexpr char NOT_FOUND_PROGRAM[] = "NOTFOUND.EXE";
constexpr char PROGRAM_MASKS[] = "*.EXE,*.COM,*.BAT";
constexpr char TOO_LONG_TEXT[] = "Command Line Too Long - Nothing Run (Most ";
constexpr char SHELL_TEXT[] = "Enter EXIT to leave this DOS Shell and return to the program.";

std::string without_blanks(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c != ' ') out += c;
    }
    return out;
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(kbd_upcase(static_cast<uint8_t>(c)));
    return s;
}

// Expands the parameter codes of the text; false when abandoned. In a DOS
// command (form RUN_VALUES_AS_WORDS) each value goes in as one quoted word.
bool expand(std::string* text, run_value_form form = RUN_VALUES_AS_THEY_ARE) {
    char buffer[RUN_COMMAND_MAX + 1] = {};
    // A longer text is cut to RUN_COMMAND_MAX characters here. The caller's text is replaced even
    // when the expansion is abandoned, so the result must be tested before the text is used.
    std::snprintf(buffer, sizeof buffer, "%s", text->c_str());
    const int ok = run_expand_macros(buffer, sizeof buffer, form);
    *text = buffer;
    return ok != 0;
}

// A text too long for its field: said, and nothing runs.
bool refuse_if_long(const std::string& text, size_t most) {
    // A text of exactly the permitted length still passes.
    if (text.size() <= most) return false;
    ut::msg_alert(ut::pstr(std::string(TOO_LONG_TEXT) + std::to_string(most) + " Characters)"));
    return true;
}

// Blanks become the byte A8h, so that an item text of several words stays one word in the restart
// command. Without a current item the text is empty.
std::string item_text_for_restart() {
    std::string text = run.menus.current_item != nullptr ? run.menus.current_item->text : "";
    for (char& c : text) {
        if (c == ' ') c = '\xA8';
    }
    return text;
}

} // namespace

std::string run_block_argument() {
    for (int i = 1; i < arg_count(); ++i) {
        const char* a = arg_value(i);
        uint32_t value = 0;
        // The result is the 4 characters of the mark and the 8 after it. An argument that starts
        // with the mark but does not decode is passed over, and the search goes on.
        if (std::strncmp(a, "QKGV", 4) == 0 && ::gv_decode_address(a + 4, &value)) return std::string(a, 12);
    }
    return std::string();
}

void run_close_menus() {
    for (int k = 1; k <= MNU_MAX_MENUS; ++k) {
        if (run.menus.menus[k] != nullptr) ut::mnu_close(&run.menus, run.menus.menus[k]);
    }
    // ZN ends next: the header and footer go too, so the screen is blank.
    ut::win_close_all();
    // Their windows were closed by the call above, so the pointers must not be used again.
    run.menus.header = run.menus.footer = nullptr;
    vid_reset_background();
    ut::win_redraw_all();
}

namespace {
// A text for the console once the screen is given back at the end.
std::string g_console_text;
// Runs as an exit handler; with no text set it writes nothing.
void write_console_text() {
    if (g_console_text.empty()) return;
    std::fputs(g_console_text.c_str(), stdout);
    std::fflush(stdout);
}
} // namespace

// Handlers given to atexit run in reverse order of registration, so this one must be registered
// before the screen's to run after it.
void run_console_text_init() { std::atexit(write_console_text); }

std::string run_restart_command() {
    const int menu = run.menus.current_menu != nullptr ? run.menus.current_menu->number : 0;
    // Menu 3 of "C:\ZN\MAIN.MEN" with the item "Print List" gives "C:\ZN\MAIN.MEN -AE3 Print
    // List", with A8h in place of the blank inside the item text. The item text stands last, so it
    // is the first to suffer when the command is cut to its maximum length.
    std::string restart = run.menu_file + " -AE" + std::to_string(menu) + " " + item_text_for_restart();
    return restart.substr(0, RUN_RESTART_MAX);
}

void run_by_exit(const std::string& program, const std::string& tail, uint8_t kind, const std::string& wanted,
                 bool no_wait) {
    // After a jump the path back to the menu it came from is opened first, because the restart
    // command below is built from the current menu and item. The mark is cleared before the call.
    if (mnu_module.jumped_from != 0) {
        const int back = mnu_module.jumped_from;
        mnu_module.jumped_from = 0;
        ut::mnu_open_path(&run.menus, back);
    }
    // No current item counts as no wait.
    const bool wait = !no_wait && run.menus.current_item != nullptr && run.menus.current_item->wait == 'Y';
    zn_hand_over(program.substr(0, RUN_PATH_MAX), tail.substr(0, RUN_TAIL_MAX), run_restart_command(), kind, wanted);
    // std::exit runs the atexit handlers, which is how the text for the console gets written. It
    // does not return to the caller.
    std::exit(wait ? RUN_EXIT_WAIT : RUN_EXIT_NO_WAIT);
}

std::string run_find_program(const std::string& name) {
    if (name.empty()) return std::string();
    // The search list, then the data directory; never the current
    // directory unless one of them names it. Searched one after the other,
    // so that no entry is ever cut to fit one text.
    const ut::pstr wanted(name);
    ut::pstr found = ut::path_find_file(wanted, ut::path_search_list);
    if (found.empty()) found = ut::path_find_file(wanted, ut::pstr(run.data_directory));
    return found.str();
}

void run_item_b(mnu_item* item) {
    const std::string wanted = without_blanks(item->target);
    std::string program = run_find_program(wanted);
    if (program.empty()) program = NOT_FOUND_PROGRAM;
    std::string tail = without_blanks(run.data_directory);
    if (ut::str_is_blank(ut::pstr(item->parameters)) == 0) {
        // With data directory "C:\ZN" and parameters "/P  " the tail starts as "C:\ZN /P"; the
        // block argument and the two switches follow when they apply.
        tail = run.data_directory + " " + trim_right(item->parameters);
    }
    tail += " " + run_block_argument();
    if (vid_lcd != 0) tail += " -LCD";
    if (kbd_enhanced == 0) tail += " -K";
    // Expansion can lengthen the tail, so the length is checked after it.
    if (!expand(&tail)) return;
    if (refuse_if_long(program, RUN_PATH_MAX) || refuse_if_long(tail, RUN_TAIL_MAX)) return;
    run_close_menus();
    run_by_exit(program, tail, LOOP_RUN_PROGRAM, wanted);
}

void run_item_cde(mnu_item* item) {
    std::string program = without_blanks(item->target);
    const bool wild = program.find_first_of("*?") != std::string::npos;
    if (program.empty() || wild) {
        program.clear();
        // For types other than D an empty or wildcard target opens the file chooser, with the
        // target itself as the mask if it has wildcards, else with the usual program masks. A D
        // item goes on with an empty program.
        if (item->type != 'D') {
            char chosen[FCH_PATH_MAX + 1] = {};
            const std::string mask = wild ? without_blanks(item->target) : PROGRAM_MASKS;
            fch_choose_file(chosen, sizeof chosen, mask.c_str(), FCH_PROGRAM_ATTRIBUTES, FCH_PROGRAM_EXCLUDED, 0, 0);
            program = chosen;
            if (program.empty()) return;
        }
    } else if (item->type != 'D') {
        const std::string found = run_find_program(program);
        // A program that is not found keeps the name as written and is still handed over.
        if (!found.empty()) program = found;
    }
    // Copied now because run_build_dos_command gets the address of program and may change it.
    const std::string wanted = program;
    std::string tail;
    run_build_dos_command(&tail, item->type, &program, item->parameters);
    if (fld_exit_key == KEY_ESC) return;
    // The comparison is made in upper case, so "run.bat" counts too. For these commands the
    // hand-over carries no wanted name.
    const bool dos_command = item->type == 'D' || upper(wanted).find(".BAT") != std::string::npos;
    // A D item's text is run by the command interpreter: no typed or chosen
    // value may change what it runs.
    if (!expand(&tail, item->type == 'D' ? RUN_VALUES_AS_WORDS : RUN_VALUES_AS_THEY_ARE) || program.empty()) return;
    if (refuse_if_long(program, RUN_PATH_MAX) || refuse_if_long(tail, RUN_DOS_TAIL_MAX)) return;
    run_close_menus();
    run_by_exit(program, tail, item->type == 'D' ? LOOP_RUN_COMMAND : LOOP_RUN_PROGRAM,
                dos_command ? std::string() : wanted);
}

void run_item_o() {
    run_close_menus();
    // Set before run_by_exit, whose exit handlers print it.
    g_console_text = std::string("\n") + SHELL_TEXT + "\n\n";
    run_by_exit(cmd_interpreter(), std::string(), LOOP_RUN_SHELL, std::string());
}
