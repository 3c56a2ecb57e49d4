#include "forms/message_boxes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/sound.h"
#include "base/video.h"
#include "base/windows.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "forms/attribute_file.h"
#include "forms/field_editor.h"
#include "forms/pictures.h"
#include "platform/video.h"

msg_window_opener msg_open_window = win_open;

namespace {

// Single-line borders of the message and prompt boxes.
constexpr uint8_t SINGLE_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

constexpr int MESSAGE_COLUMN = 2;
constexpr int MESSAGE_WIDTH = 78;
constexpr uint8_t MESSAGE_ATTR = 0x4F;
constexpr uint8_t SHADOW_ATTR = 0x08;
constexpr int TITLE_MAX = 70;
constexpr int PROMPT_MAX_WIDTH = 78;
constexpr int POLL_PAUSE_MS = 10;

std::string centred(const std::string& text, int width) {
    char out[256];
    return str_centre(out, text.substr(0, 255).c_str(), std::min(width, 255));
}

int cursor_row() {
    cur_record where{};
    cur_control(CUR_READ, &where);
    return where.row;
}

std::string padded(const char* text, int width) {
    std::string s = text;
    s.resize(size_t(std::max(width, 0)), ' ');
    return s;
}

}  // namespace

void msg_show(const char* title, const char* text, double seconds) {
    int row = cursor_row() > vid_rows - 5 ? 3 : cursor_row() + 2;
    std::string shown_title = *title ? std::string(" ") + title + " " : std::string();
    std::string line = centred(text, MESSAGE_WIDTH);
    if (!msg_open_window(0, MESSAGE_COLUMN, int16_t(row), MESSAGE_WIDTH, 1, MESSAGE_ATTR, MESSAGE_ATTR,
                  SHADOW_ATTR, SINGLE_BORDER, 1, shown_title.c_str())) {
        // No room for a box: a plain console line at the foot of the screen.
        cur_record where{};
        where.row = 25;
        where.column = MESSAGE_COLUMN;
        cur_control(CUR_MOVE, &where);
        bios_console_write(line.c_str(), line.size());
        return;
    }
    win_record* box = win_top;
    win_set_visible(1, box);
    win_refresh(box);
    win_write(line.c_str(), MESSAGE_ATTR, 1, 1, box);
    if (seconds > 0.01) {
        kbd_wait_seconds(seconds);
    } else {
        while (!kbd_poll_hook()) snd_delay(POLL_PAUSE_MS);
    }
    win_close(&box);
}

uint8_t msg_alert(const char* text) {
    snd_beep(1);
    msg_show("", text, 0);
    return kbd_read_hook();
}

void msg_prompt_geometry(const char* title, const char* initial, const char* picture, char type,
                         msg_prompt_layout* layout) {
    std::string prompt = " " + std::string(title).substr(0, TITLE_MAX) + " : ";
    std::snprintf(layout->prompt, sizeof layout->prompt, "%s", prompt.c_str());
    int prompt_length = int(prompt.size());
    int places = pic_input_positions(picture, type);
    if (places == 0) places = int(std::min<size_t>(std::strlen(initial), PIC_MAX));
    layout->places = places;
    // The box holds the field as it is shown: with its literals ("##/##/##"
    // shows eight columns for six places), not only its places.
    int shown = std::max(places, int(std::strlen(picture)));
    layout->width = shown + prompt_length;
    if (layout->width > PROMPT_MAX_WIDTH) {
        layout->width = PROMPT_MAX_WIDTH;
        layout->column = 2;
        layout->shown = PROMPT_MAX_WIDTH - prompt_length;
    } else {
        layout->shown = shown;
        // Centred, half a column rounded up.
        layout->column = (vid_columns - layout->width + 1) / 2 + 1;
    }
}

void msg_prompt_value(char* result, char type, const char* title, const char* initial,
                      const char* picture, const char* error_text, msg_check check, msg_help help) {
    msg_prompt_layout layout{};
    msg_prompt_geometry(title, initial, picture, type, &layout);
    const int n = layout.places;
    const int prompt_length = int(std::strlen(layout.prompt));

    std::string field_picture = *picture ? picture : std::to_string(n) + "X";
    char buffer[PIC_BUFFER];
    if (type == 'N') {
        char expanded[PIC_BUFFER];
        pic_expand(expanded, field_picture.c_str());
        char number[512];
        str_format_real(number, str_to_real(initial), n, pic_decimals(expanded));
        number[PIC_MAX] = 0;
        std::memcpy(buffer, number, std::strlen(number) + 1);
    } else {
        std::snprintf(buffer, sizeof buffer, "%s", padded(initial, n).c_str());
    }

    cur_record saved{};
    cur_control(CUR_READ, &saved);
    int row = saved.row >= vid_rows - 1 ? saved.row - 2 : saved.row + 2;
    if (!msg_open_window(0, int16_t(layout.column), int16_t(row), uint8_t(layout.width), 1,
                  cfg_attributes.inactive, cfg_attributes.active, SHADOW_ATTR, SINGLE_BORDER, 1, "")) {
        std::memcpy(result, buffer, std::strlen(buffer) + 1);
        return;
    }
    win_record* box = win_top;
    win_write(layout.prompt, 0, 1, 1, box);
    win_set_visible(1, box);
    win_refresh(box);

    for (;;) {
        fld_edit(prompt_length + 1, 1, buffer, type, field_picture.c_str(), layout.shown,
                 cfg_attributes.active, box);
        uint8_t key = fld_exit_key;
        bool accepted = false;
        if (key != KEY_ESC && key != KEY_F1) {
            accepted = check == nullptr || check(buffer) != 0;
            std::string fitted = padded(buffer, n);
            std::memcpy(buffer, fitted.c_str(), fitted.size() + 1);
            fld_display(prompt_length + 1, 1, buffer, type, field_picture.c_str(), 0, layout.shown,
                        cfg_attributes.active, box);
        }
        if (key == KEY_F1) {
            if (help) help();
        } else if (error_text && *error_text && !accepted && key != KEY_ESC) {
            msg_alert(error_text);
        }
        if (key == KEY_ESC || (accepted && (key == KEY_ENTER || key == KEY_F10))) break;
    }
    win_close(&box);
    cur_control(CUR_SET_SHAPE, &saved);
    cur_control(CUR_MOVE, &saved);

    if (fld_exit_key == KEY_ESC) {
        std::string original = padded(initial, std::max(n, int(std::strlen(initial))));
        std::memcpy(result, original.c_str(), original.size() + 1);
    } else {
        std::memcpy(result, buffer, std::strlen(buffer) + 1);
    }
}
