#include "forms/startup.h"

#include <cstring>
#include <string>

#include "base/command_line.h"
#include "base/critical.h"
#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/screen_files.h"
#include "base/shared_block.h"
#include "base/strings.h"
#include "base/video.h"
#include "forms/attribute_file.h"
#include "forms/char_picker.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"
#include "forms/screen_saver.h"

char cfg_data_path[CFG_DATA_PATH_MAX + 1] = "";

namespace {

bool g_started = false;

constexpr int START_CURSOR_ROW = 10;
constexpr uint8_t PICKER_START_COLUMN = 8;  // the character picker's first cell
constexpr uint8_t PICKER_START_ROW = 1;
constexpr const char* DATA_PATH_PICTURE = "67X";
constexpr size_t SHARED_BLOCK_ADDRESS = 8;  // characters after "QKGV"

// The switches of the suite's programs, after "-" or "/".
constexpr const char* EXACT_SWITCHES[] = {"LCD", "CS", "K", "NOIDLE"};
constexpr const char* MENU_CHOICE_SWITCH = "AE";  // followed by the menu number and item

std::string upper(const char* text) {
    char out[STR_MAX + 1];
    std::snprintf(out, sizeof out, "%s", text);
    return kbd_upcase_text(out, out);
}

std::string first_argument() { return upper(arg_count() > 1 ? arg_value(1) : "-"); }

bool is_shared_block_argument(const std::string& argument) {
    size_t at = argument.find("QKGV");
    if (at == std::string::npos || argument.size() < at + 4 + SHARED_BLOCK_ADDRESS) return false;
    uint32_t address = 0;
    return gv_decode_address(argument.substr(at + 4, SHARED_BLOCK_ADDRESS).c_str(), &address);
}

bool leaves_data_path(const std::string& argument) {
    return cfg_is_switch(argument.c_str()) || is_shared_block_argument(argument);
}

void set_data_path(const std::string& path) {
    std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", path.c_str());
}

std::string current_dir() {
    char dir[PATH_MAX_TEXT + 1];
    path_current_dir(dir, 0);
    return dir;
}

std::string with_backslash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string canonical(const std::string& path) {
    char out[PATH_MAX_TEXT + 1];
    return path_canonical(out, path.c_str());
}

std::string without_blanks(const char* text) {
    std::string s;
    for (; *text; ++text)
        if (*text != ' ') s += *text;
    return s;
}

}  // namespace

void lib_init() {
    if (g_started) return;
    g_started = true;
    crit_init();
    str_init();
    gv_attach();
    mem_init();
    cur_init();
    kbd_init();
    dt_init();
    vid_init();
    // Number texts take the country's decimal separator from here on.
    if (num_decimal_char[0] == 0) num_decimal_char[0] = dt_decimal_sep[0];

    fld_key_hook = nullptr;
    vid_reset_background();
    win_redraw_all();
    cur_record where{};
    where.column = 1;
    where.row = START_CURSOR_ROW;
    cur_control(CUR_MOVE, &where);

    man_state = 0;
    man_view_hook = nullptr;
    pic_blank_empty = true;
    pic_last_mismatch = false;
    pic_skip_check = true;
    pic_mismatch_notice = pic_show_mismatch;
    kbd_activity = 1;
    ssv_delay = SSV_DEFAULT_DELAY;
    ssv_draw_hook = ssv_draw;
    kbd_idle_hook = ssv_idle;

    cfg_read_attributes(CFG_ATTRIBUTE_FILE);

    fld_default_attr_after = cfg_attributes.active;
    fld_auto_exit_off = false;
    set_data_path(current_dir());
    scr_data_path = cfg_data_path;

    pic_build_template_set();
    pic_build_number_set();
    fld_character_picker = fld_pick_character;
    pick_last_column = PICKER_START_COLUMN;
    pick_last_row = PICKER_START_ROW;
}

bool cfg_is_switch(const char* argument) {
    if (argument[0] == '-') return true;
    if (argument[0] != '/') return false;
    std::string name = upper(argument + 1);
    for (const char* known : EXACT_SWITCHES)
        if (name == known) return true;
    return name.compare(0, std::strlen(MENU_CHOICE_SWITCH), MENU_CHOICE_SWITCH) == 0;
}

bool cfg_check_path_argument() {
    std::string argument = first_argument();
    if (leaves_data_path(argument)) return true;
    // Kept without a closing backslash, as everywhere (a root keeps its own).
    std::string path = canonical(argument);
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    set_data_path(path);
    // A path too long to have a canonical form names no directory, not the
    // current one.
    return !path.empty() && path_is_directory(cfg_data_path) != 0;
}

bool cfg_ask_data_path() {
    char answer[STR_MAX + 1];
    for (;;) {
        msg_prompt_value(answer, 'C', CFG_DATA_PATH_TITLE, cfg_data_path, DATA_PATH_PICTURE, "",
                         str_accept_any, str_no_help);
        if (fld_exit_key == KEY_ESC) return false;
        if (path_is_directory(without_blanks(answer).c_str())) break;
    }
    std::string path = canonical(without_blanks(answer));
    if (path.size() > 4 && path.back() == '\\') path.pop_back();
    set_data_path(path);
    return true;
}

char* cfg_data_file_path(char* result, const char* file_name) {
    std::string argument = first_argument();
    std::string path;
    if (!leaves_data_path(argument)) path = canonical(argument);
    if (path.empty()) {
        // A switch, no argument, or one too long to be a path.
        path = with_backslash(current_dir());
    } else {
        size_t dot = path.rfind('.');
        if (dot != std::string::npos && dot > 0 && !path_is_directory(path.c_str())) path.resize(dot);
        std::string full = with_backslash(path) + file_name;
        if (!path_accessible(full.c_str())) {
            if (!path_is_directory(path.c_str())) {
                size_t slash = path.rfind('\\');
                path.resize(slash == std::string::npos ? 0 : slash + 1);
            }
            if (path.empty() || !path_is_directory(path.c_str())) path = current_dir();
            path = with_backslash(path);
        } else {
            path = full;
        }
    }
    char dir[DOS_PATH_MAX], name[DOS_PATH_MAX], ext[DOS_PATH_MAX];
    path_split(path.c_str(), dir, name, ext);
    std::string data = dir;
    if (data.size() > 3 && data.back() == '\\') data.pop_back();
    set_data_path(data);
    std::string file = std::string(name) + ext;
    if (!file.empty()) {
        file = data + "\\" + file;
        for (size_t at; (at = file.find("\\\\")) != std::string::npos;) file.erase(at, 1);
    }
    std::snprintf(result, CFG_DATA_PATH_MAX + 1, "%s", file.c_str());
    return result;
}

void cfg_noop() {}
