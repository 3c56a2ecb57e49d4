// The file chooser's window and key loop.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/attribute_file.h"
#include "forms/context_help.h"
#include "forms/dos_command.h"
#include "forms/file_chooser.h"
#include "forms/help_windows.h"
#include "forms/message_boxes.h"
#include "forms/startup.h"
#include "platform/dos_error.h"

namespace {

// Runs the chooser as a modal window: fch_choose_file splits the mask, opens the box and loops,
// while the dialog struct holds the state and handles one key at a time. Each round of the outer
// loop reads a directory with list(); the inner loop draws when redraw is set and passes keys to
// key() until the operator finishes or another directory must be read. Grid positions and entries
// live in the fch_chooser, which the listing functions change and draw() and read_on_highlight()
// show. A chosen file's directory finally goes to fch_data_path_hook, which starts out as this
// function.
void set_library_data_path(const char* directory) {
    std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", directory);
}

constexpr int WINDOW_WIDTH = 60;
constexpr int WINDOW_HEIGHT = 15;
constexpr int WINDOW_ROW = 5;
constexpr int STATUS_ROW = 14;  // "Searching", then the directory
constexpr int HINT_ROW = 15;
constexpr uint8_t BLINK = 0x80;
constexpr uint16_t MEMORY_NEEDED = 2836;
constexpr char HINT[] = "To Change Drives - <Ctrl>+<Drive Letter>, F1 - Help";
constexpr char SEARCHING[] = "Searching";
constexpr uint8_t CTRL_A = 1;
constexpr uint8_t CTRL_Z = 26;

// Cells start at columns 2, 17, 32 and 47: 14 characters and a gap of one, the last ending at
// column 60, the window's width.
int cell_column(int k) { return 15 * k - 13; }

// Cuts the text first, since a directory may be longer than the window is wide.
std::string centred(const char* text) {
    char line[VID_MAX_COLUMNS + 1];
    std::string cut(text, strnlen(text, WINDOW_WIDTH));
    return str_centre(line, cut.c_str(), WINDOW_WIDTH);
}

// Cuts what does not fit and ends the result with NUL; a size of 0 writes nothing.
void copy_text(char* out, size_t size, const std::string& text) {
    if (size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The buffer must hold FCH_PATH_MAX + 1 bytes. An empty text becomes "\"; one already at
// FCH_PATH_MAX is left as it is.
void end_with_slash(char* directory) {
    const size_t n = std::strlen(directory);
    if ((n == 0 || directory[n - 1] != '\\') && n < FCH_PATH_MAX) {
        directory[n] = '\\';
        directory[n + 1] = '\0';
    }
}

// The chooser's directory and capacity have no initial value here: fch_choose_file must set both
// before list() runs. It also opens and closes the window.
struct dialog {
    fch_chooser chooser;
    win_record* window = nullptr;
    std::string patterns;
    uint8_t search = 0;
    uint8_t excluded = 0;
    uint8_t help_colour = 0;

    int count() const { return static_cast<int>(chooser.entries.size()); }

    // The blinking notice needs no erasing: reading the listing sets redraw, and draw() then
    // writes the directory over the same row.
    void list() {
        win_write(centred(SEARCHING).c_str(), static_cast<uint8_t>(cfg_attributes.chooser | BLINK),
                  1, STATUS_ROW, window);
        fch_read_listing(&chooser, patterns.c_str(), search, excluded);
    }

    void draw() {
        win_write(centred(chooser.directory).c_str(), cfg_attributes.chooser, 1, STATUS_ROW, window);
        for (int r = 1; r <= FCH_ROWS; ++r) {
            for (int k = 1; k <= FCH_COLUMNS; ++k) {
                const int n = chooser.first + FCH_COLUMNS * (r - 1) + k - 1;
                // Cells past the end are written as 14 blanks, to wipe what an earlier listing or
                // scroll position left there.
                const char* text = n < count() ? chooser.entries[static_cast<size_t>(n)].text
                                               : "              ";
                win_write(text, 0, cell_column(k), r, window);
            }
        }
        chooser.redraw = false;
    }

    // The typed prefix over the bottom border, as the record list shows it.
    void show_prefix() {
        std::string line = chooser.prefix;
        // The border character fills the rest of the line, so a shortened or cleared prefix leaves
        // no letters behind. A negative rest must become 0 before the cast to an unsigned size.
        const int rest = window->view_width - 2 - static_cast<int>(line.size());
        line.append(static_cast<size_t>(std::max(rest, 0)),
                    static_cast<char>(window->border[WIN_BORDER_BOTTOM]));
        win_write(line.c_str(), 0, window->view_x + 1, window->view_y + window->view_height,
                  nullptr);
    }

    // Reads a key with the current cell shown in the chooser attribute and
    // the typed prefix over the bottom border (which a refresh of the
    // window would paint over, so it is written after the highlight).
    uint8_t read_on_highlight() {
        const int column = cell_column(chooser.column);
        char characters[FCH_ENTRY_WIDTH + 1];
        char attributes[FCH_ENTRY_WIDTH + 1];
        // Saved before the recolouring and written back once the key is read, so a move within the
        // visible rows needs no redraw.
        const int saved = win_read_cells(column, chooser.row, FCH_ENTRY_WIDTH, characters,
                                         attributes, window);
        win_set_attr_run(FCH_ENTRY_WIDTH, cfg_attributes.chooser, column, chooser.row, window);
        show_prefix();
        // Works on a copy, leaving the window's own cursor record alone. Both origins count from
        // 1, hence the - 1.
        cur_record cursor = window->cursor;
        cursor.column = static_cast<uint8_t>(window->x + column - 1);
        cursor.row = static_cast<uint8_t>(window->y + chooser.row - 1);
        cur_control(CUR_MOVE, &cursor);
        const uint8_t key = kbd_read_hook();
        win_write_cells(column, chooser.row, saved, characters, attributes, window);
        return key;
    }

    // Ctrl + drive letter: that drive's current directory, when it can be
    // entered; the current directory of the current drive stays as it was.
    bool change_drive(uint8_t drive) {
        char remembered[FCH_PATH_MAX + 1];
        path_current_dir(remembered, 0);
        char directory[FCH_PATH_MAX + 1];
        uint16_t error = DOS_OK;
        if (!path_current_dir(directory, drive)) {
            error = DOS_EDRIVE;
        } else if (!path_change_dir(directory)) {
            error = DOS_ENOPATH;
        }
        // On failure chooser.directory keeps its value and false is returned, so the present
        // listing stays up.
        if (error == DOS_OK) {
            copy_text(chooser.directory, sizeof chooser.directory, directory);
            end_with_slash(chooser.directory);
        } else {
            // The DOS error message in an alert box, until a key.
            msg_alert(dos_error_message(error).c_str());
        }
        path_change_dir(remembered);
        return error == DOS_OK;
    }

    // Enter on a directory entry: that directory (or the parent) is listed.
    void enter_directory(const fch_entry& entry) {
        std::string next = chooser.directory;
        if (std::strstr(entry.text, "[PARENT DIR]") == entry.text) {
            next += "..\\";
        } else {
            for (int i = 0; i < FCH_ENTRY_WIDTH && entry.text[i] != '\0'; ++i) {
                // Drops the padding but keeps the trailing backslash of the shown form.
                if (entry.text[i] != ' ') next += entry.text[i];
            }
        }
        char canonical[DOS_PATH_MAX + 1];
        path_canonical(canonical, next.c_str());
        if (std::strlen(canonical) == 4) canonical[3] = '\0';
        copy_text(chooser.directory, sizeof chooser.directory, canonical);
        // fch_read_listing appends patterns straight to the directory, so the backslash must be
        // there.
        end_with_slash(chooser.directory);
    }

    void help() { fch_show_help(hlp_directory(), help_colour); }

    // Takes single row steps because fch_move_cursor wraps at most one row per step.
    void page(int step, int times) {
        for (int i = 0; i < times; ++i) fch_move_cursor(&chooser, step);
    }

    // One key; true when the listing must be read again. *done: the loop
    // ends (*chosen: on a file).
    bool key(bool* done, bool* chosen) {
        uint8_t key = read_on_highlight();
        const bool extended = kbd_last_extended != 0;
        // The prefix comparison is case-sensitive, and DOS names are normally in upper case.
        if (!extended && key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
        std::string typed = chooser.prefix;
        // Cleared up front, so movement, help and ignored keys end a search; only Backspace and
        // characters reach the copy at the end that puts it back.
        chooser.prefix[0] = '\0';

        // Ctrl+A to Ctrl+Z arrive as 1 to 26, the drive number. This comes before the switch
        // because Ctrl+H and Ctrl+M share the codes of Backspace and Enter.
        if (kbd_ctrl_down && !extended && key >= CTRL_A && key <= CTRL_Z) {
            return change_drive(key);
        }
        const bool on_entry = chooser.current < count();
        // Characters become 0 and fall to default, since a typed letter can have the same code as
        // an extended key.
        switch (extended ? key : (key == KEY_ENTER || key == KEY_ESC || key == KEY_BACKSPACE
                                      ? key
                                      : 0)) {
        case KEY_ESC:
            *done = true;
            return false;
        case KEY_ENTER: {
            if (!on_entry) return false;
            const fch_entry& entry = chooser.entries[static_cast<size_t>(chooser.current)];
            if (fch_is_blank(entry)) return false;
            // The backslash added by fch_place_directories is what tells a directory from a file
            // here.
            if (std::strchr(entry.text, '\\') != nullptr ||
                std::strstr(entry.text, "[PARENT DIR]") == entry.text) {
                enter_directory(entry);
                return true;
            }
            *done = true;
            *chosen = true;
            return false;
        }
        case KEY_F1: help(); return false;
        case KEY_HOME:
            // Repaints only when the grid was scrolled; otherwise moving the highlight is enough.
            if (chooser.first != 0) chooser.redraw = true;
            chooser.current = 0;
            chooser.first = 0;
            chooser.column = 1;
            chooser.row = 1;
            return false;
        case KEY_END: fch_move_last(&chooser); return false;
        case KEY_UP: fch_move_cursor(&chooser, -FCH_COLUMNS); return false;
        case KEY_DOWN: fch_move_cursor(&chooser, FCH_COLUMNS); return false;
        case KEY_LEFT: fch_move_cursor(&chooser, -1); return false;
        case KEY_RIGHT: fch_move_cursor(&chooser, 1); return false;
        // Goes to the top row first, and from there a full screen up: row 5 takes 4 steps, row 1
        // takes 13. PgDn mirrors this towards row 13.
        case KEY_PGUP: page(-FCH_COLUMNS, chooser.row == 1 ? FCH_ROWS : chooser.row - 1); return false;
        case KEY_PGDN:
            page(FCH_COLUMNS, chooser.row == FCH_ROWS ? FCH_ROWS : FCH_ROWS - chooser.row);
            return false;
        case KEY_BACKSPACE:
            if (!typed.empty()) typed.pop_back();
            break;
        default:
            // Only characters go into the prefix; other extended keys do
            // nothing.
            if (extended || key < ' ') return false;
            // At FCH_PREFIX_MAX further characters are dropped, but the prefix stays and is
            // searched again.
            if (typed.size() < static_cast<size_t>(FCH_PREFIX_MAX)) typed += static_cast<char>(key);
            break;
        }
        copy_text(chooser.prefix, sizeof chooser.prefix, typed);
        fch_prefix_search(&chooser);
        return false;
    }
};

}  // namespace

void (*fch_data_path_hook)(const char* directory) = set_library_data_path;

// Closes the window through its own copy of the pointer, so the caller's pointer is not updated
// and must not be used afterwards.
void fch_show_help(win_record* help_window, uint8_t help_colour) {
    if (help_window == nullptr) return;
    if (help_colour != 0) win_set_border_colour(help_window, help_colour);
    hlp_context_help(help_window);
    win_close(&help_window);
}

void fch_choose_file(char* result, size_t result_size, const char* mask, uint8_t search,
                     uint8_t excluded, uint8_t window_colour, uint8_t help_colour) {
    if (result_size == 0) return;
    result[0] = '\0';
    std::string text = mask != nullptr ? mask : "";
    // Splits after the last colon or backslash: "C:\DATA\*.DBF,*.NDX" gives "C:\DATA\" and
    // "*.DBF,*.NDX". A backslash in a later pattern would move the split.
    const size_t split = text.find_last_of(":\\");
    const std::string directory = split == std::string::npos ? "" : text.substr(0, split + 1);
    dialog d;
    d.patterns = split == std::string::npos ? text : text.substr(split + 1);
    d.search = search;
    d.excluded = excluded;
    d.help_colour = help_colour;
    // Returns before the shared box colours are changed, so nothing has to be restored.
    if (mem_largest_block(MEMORY_NEEDED) < MEMORY_NEEDED) return;

    const uint8_t saved_fill = fch_box_fill;
    const uint8_t saved_border = fch_box_border;
    // The colours are globals used beyond this box. No return may be added between here and the
    // restoring at the end, which also runs when win_open fails.
    if (window_colour != 0) {
        fch_box_fill = window_colour;
        fch_box_border = window_colour;
    }
    const int column = (vid_columns - 62) / 2;
    std::string title = d.patterns.substr(0, WIN_TITLE_MAX);
    if (win_open(0, static_cast<int16_t>(column), WINDOW_ROW, WINDOW_WIDTH, WINDOW_HEIGHT,
                 fch_box_fill, fch_box_border, FCH_SHADOW, FCH_SINGLE_BORDER, 1, title.c_str())) {
        d.window = win_top;
        win_set_visible(1, d.window);
        win_write(centred(HINT).c_str(), 0, 1, HINT_ROW, d.window);

        d.chooser.capacity = FCH_CAPACITY;
        // A missing or unusable directory in the mask falls back to the current one without a
        // message.
        if (directory.empty() || !path_is_directory(directory.c_str())) {
            path_current_dir(d.chooser.directory, 0);
        } else {
            copy_text(d.chooser.directory, sizeof d.chooser.directory, directory);
        }
        end_with_slash(d.chooser.directory);

        bool done = false, chosen = false;
        while (!done) {
            d.list();
            bool again = false;
            while (!done && !again) {
                if (d.chooser.redraw) d.draw();
                again = d.key(&done, &chosen);
            }
        }
        win_close(&d.window);
        if (chosen) {
            char name[FCH_ENTRY_WIDTH + 2];
            // The entries belong to the dialog, not the window, so they can still be read after
            // win_close.
            fch_compact_name(name, d.chooser.entries[static_cast<size_t>(d.chooser.current)]);
            copy_text(result, result_size, std::string(d.chooser.directory) + name);
            std::string data_path = d.chooser.directory;
            // end_with_slash has made the directory non-empty, which pop_back requires; "C:\DATA\"
            // is handed on as "C:\DATA".
            data_path.pop_back();
            if (fch_data_path_hook != nullptr) fch_data_path_hook(data_path.c_str());
        }
    }
    fch_box_fill = saved_fill;
    fch_box_border = saved_border;
}
