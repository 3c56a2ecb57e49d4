#include "forms/output_device.h"

#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "forms/message_boxes.h"
#include "base/strings.h"
#include "base/windows.h"
#include "platform/dos_file.h"

int16_t dev_print_status = DEV_STATUS_OK;
win_record* dev_failure_window = nullptr;

namespace {

constexpr int LINE_COLUMN = 1;
constexpr int LINE_ROW = 25;
constexpr int LINE_WIDTH = 80;
constexpr uint8_t LINE_ATTR = 0x4F;
constexpr uint8_t LINE_SHADOW = 0x08;
constexpr uint8_t NO_BORDER[WIN_BORDER_CHARS] = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr const char* CR_LF = "\r\n";

void show_centred(const char* text) {
    char line[STR_MAX + 1];
    dev_show_line(str_centre(line, text, LINE_WIDTH));
}

// Reads keys, upper-cased, until one of the two comes.
uint8_t read_one_of(uint8_t first, uint8_t second) {
    for (;;) {
        uint8_t key = kbd_upcase(kbd_read_hook());
        if (key == first || key == second) return key;
    }
}

// Sends the bytes until they have all gone out or the operator gives up.
void write_bytes(int16_t handle, const std::string& bytes) {
    size_t sent = 0;
    do {
        dev_print_status = DEV_STATUS_OK;
        uint32_t done = 0;
        uint16_t rc = dos_write(handle, bytes.data() + sent, uint32_t(bytes.size() - sent), &done);
        sent += done;
        // A device that took only part of the text has failed as surely as
        // one that reports an error: what is missing would never be printed.
        if (rc != DOS_OK || sent < bytes.size()) {
            dev_print_status = DEV_STATUS_ABORTED;
            show_centred(DEV_FAILURE_TEXT);
            if (read_one_of('A', 'R') == 'R') dev_print_status = DEV_STATUS_RETRY;
        } else if (kbd_poll_hook()) {
            show_centred(DEV_PAUSE_TEXT);
            dev_print_status = read_one_of(KEY_ESC, KEY_ENTER) == KEY_ESC ? DEV_STATUS_STOPPED
                                                                          : DEV_STATUS_OK;
        }
        dev_close_line();
    } while (dev_print_status == DEV_STATUS_RETRY);
}

}  // namespace

void dev_show_line(const char* text) {
    dev_close_line();
    if (!msg_open_window(0, LINE_COLUMN, LINE_ROW, LINE_WIDTH, 1, LINE_ATTR, LINE_ATTR, LINE_SHADOW,
                  NO_BORDER, 0, ""))
        return;
    dev_failure_window = win_top;
    win_write(text, 0, 1, 1, dev_failure_window);
    win_set_visible(1, dev_failure_window);
}

void dev_close_line() {
    if (dev_failure_window) win_close(&dev_failure_window);
}

void dev_write_text(int16_t handle, const char* text, bool add_newline) {
    dev_write_bytes(handle, text, std::strlen(text), add_newline);
}

void dev_write_bytes(int16_t handle, const char* text, size_t length, bool add_newline) {
    std::string bytes(text, length);
    if (add_newline) bytes += CR_LF;
    write_bytes(handle, bytes);
}

void dev_write_chars(int16_t handle, char character) { write_bytes(handle, std::string(1, character)); }

void dev_print_window(int16_t handle, const win_record* window, int translation_mode) {
    if (window == nullptr) return;
    dev_write_text(handle, "", true);
    const bool bordered = window->border[WIN_BORDER_TOP] != 0;
    char left = 0, right = 0;
    char top[WIN_FRAME_TOP], bottom[WIN_FRAME_TOP], side_r[WIN_FRAME_LINE], side_l[WIN_FRAME_LINE];
    if (bordered) {
        // The border and title as the printer gets them; the window keeps its own.
        win_record copy = *window;
        if (translation_mode != PRN_COMPLETE) {
            for (uint8_t& c : copy.border) c = prn_char(c, translation_mode == PRN_EXTENDED ? 1 : 0);
            prn_text(copy.title, window->title, translation_mode);
        }
        win_frame_strings(&copy, top, bottom, side_r, side_l);
        left = char(copy.border[WIN_BORDER_LEFT]);
        right = char(copy.border[WIN_BORDER_RIGHT]);
        if (dev_print_status == DEV_STATUS_OK) dev_write_text(handle, top, true);
    }
    // The visible part, which the border lines frame.
    const int first_column = window->view_x - window->x + 1;
    const int first_row = window->view_y - window->y + 1;
    for (int r = 0; r < window->view_height && dev_print_status == DEV_STATUS_OK; ++r) {
        char characters[STR_MAX + 1], attributes[STR_MAX + 1], printed[STR_MAX + 1];
        int n = win_read_cells(first_column, first_row + r, window->view_width, characters,
                               attributes, const_cast<win_record*>(window));
        for (int i = 0; i < n; ++i)
            if (characters[i] == 0) characters[i] = ' ';  // a cell never written holds no character
        characters[n] = 0;
        prn_text(printed, characters, translation_mode);
        std::string line = printed;
        if (bordered) line = left + line + right;
        dev_write_text(handle, line.c_str(), true);
    }
    if (bordered && dev_print_status == DEV_STATUS_OK) dev_write_text(handle, bottom, true);
}
