/*
 * Lets the operator edit the report's option, the output device and the page length as a cycle of
 * steps. rpt_options_dialog moves between the steps, rpt_edit_option edits one field and
 * rpt_check_option accepts or refuses it, until F10 or Esc ends the dialog. The values live in
 * global text buffers, and rpt_page_length is the number taken from its text. rpt_settings must be
 * set and rpt_default_options called before the fields are shown.
 */
#include "apps/reports/common/run_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/keyboard.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "menus/choose_box.h"

char rpt_option[RPT_OPTION_SIZE] = "";
// Four places and the closing NUL; padded with blanks while it is edited and trimmed afterwards.
char rpt_device[5] = "CON ";
char rpt_page_length_text[4] = " 66";
int16_t rpt_page_length = 66;
const rpt_report_settings* rpt_settings = nullptr;
win_record* rpt_options_window = nullptr;
win_record* rpt_option_help_window = nullptr;

namespace {

bool has_option() {
    return rpt_settings != nullptr && rpt_settings->option_picture != nullptr;
}

// The place, buffer, type and picture of an edited step.
struct option_field {
    int column, row;
    char* value;
    char type;
    const char* picture;
};

// The value points at the global buffer, so an edit changes it directly. A step other than option
// or device gives the length field, so the steps that edit nothing must not be passed.
option_field field_of(int step) {
    const rpt_report_settings& s = *rpt_settings;
    switch (step) {
    case RPT_STEP_OPTION:
        return {s.option_column, s.option_row, rpt_option, s.option_type, s.option_picture};
    case RPT_STEP_DEVICE:
        return {s.device_column, s.device_row, rpt_device, 'C', RPT_DEVICE_PICTURE};
    default:
        return {s.length_column, s.length_row, rpt_page_length_text, 'N', RPT_LENGTH_PICTURE};
    }
}

void show_field(int step) {
    const option_field f = field_of(step);
    fld_display(f.column, f.row, f.value, f.type, f.picture, 0, 0, 0, rpt_options_window);
}

int16_t length_of_text() {
    // Leading blanks are skipped, so \" 66\" gives 66; text without a number gives 0.
    return int16_t(std::atoi(rpt_page_length_text));
}

// The per-field exit hook: true would end the edit as Esc does. No report
// field has one.
bool rpt_field_exit_hook(int step) {
    (void)step;
    return false;
}

win_record* open_help_line() {
    const int width = int(std::strlen(RPT_TEXT_HELP_LINE));
    const uint8_t no_border[WIN_BORDER_CHARS] = {};
    // Right-aligned: on 80 columns a 30-character text would start at 80 - 30 + 1 = 51 and end at
    // column 80.
    if (!win_open(0, int16_t(vid_columns - width + 1), int16_t(vid_rows), uint8_t(width), 1,
                  RPT_HELP_LINE_ATTR, RPT_HELP_LINE_ATTR, 0, no_border, 255, "")) {
        return nullptr;
    }
    win_record* line = win_top;
    win_write(RPT_TEXT_HELP_LINE, RPT_HELP_LINE_ATTR, 1, 1, line);
    win_set_visible(1, line);
    return line;
}

}  // namespace

void rpt_default_options() {
    std::snprintf(rpt_option, sizeof rpt_option, "%s",
                  has_option() && rpt_settings->option_default != nullptr
                      ? rpt_settings->option_default
                      : "");
    // Copies whole arrays with their closing NUL, so each default must be at least as long as its
    // buffer.
    std::memcpy(rpt_device, RPT_DEVICE_DEFAULT, sizeof rpt_device);
    std::memcpy(rpt_page_length_text, RPT_LENGTH_DEFAULT, sizeof rpt_page_length_text);
    rpt_page_length = length_of_text();
}

void rpt_show_options() {
    if (has_option()) show_field(RPT_STEP_OPTION);
    show_field(RPT_STEP_DEVICE);
    show_field(RPT_STEP_LENGTH);
    rpt_page_length = length_of_text();
}

// The message buffer must hold CHS_MESSAGE_SIZE characters, and an empty message on return means
// the field passed. The option step has no check here and passes.
bool rpt_check_option(int step, char* message) {
    message[0] = '\0';
    if (step == RPT_STEP_DEVICE && !chs_in_list(RPT_DEVICE_VALUES, rpt_device)) {
        // The choose box steps a form counter back so that the field is
        // edited again; this loop stays on a refused field by itself.
        int16_t unused_counter = 0;
        int16_t* form_counter = chs_field_counter;
        chs_field_counter = &unused_counter;
        chs_choose_check(message, RPT_DEVICE_VALUES, RPT_DEVICE_DISPLAY, rpt_device,
                         sizeof rpt_device);
        chs_field_counter = form_counter;
    } else if (step == RPT_STEP_LENGTH) {
        const int16_t length = length_of_text();
        if (length < RPT_LENGTH_MIN || length > RPT_LENGTH_MAX) {
            std::snprintf(message, CHS_MESSAGE_SIZE, "%s", RPT_TEXT_LENGTH_RANGE);
        }
    }
    // CHS_CHECK_MESSAGE refuses the field too, but without the beep and the message line.
    if (message[0] != '\0' && std::strcmp(message, CHS_CHECK_MESSAGE) != 0) {
        snd_beep(1);
        win_message_line(rpt_options_window, message);
    }
    return message[0] == '\0';
}

bool rpt_option_skip(int step) {
    (void)step;
    return false;
}

// Returns the key that ended the field. Esc and Up leave it unchecked; another key is returned
// only once the check has passed, and F1 shows help and goes on editing.
uint8_t rpt_edit_option(int step, bool accepted) {
    const option_field f = field_of(step);
    if (step == RPT_STEP_DEVICE) {
        // The device is kept without blanks between passes; the field and
        // the device list hold it padded to its four places.
        char padded[sizeof rpt_device];
        // \"CON\" becomes \"CON \" and \"LPT1\" stays as it is. A second array is needed because
        // snprintf must not read from the buffer it writes to.
        std::snprintf(padded, sizeof padded, "%-4s", rpt_device);
        std::memcpy(rpt_device, padded, sizeof rpt_device);
    }
    if (accepted) {
        // F10 takes the fields as they stand, but only fields that pass
        // their check: a field left with Up was never checked.
        char message[CHS_MESSAGE_SIZE];
        const bool passed = rpt_check_option(step, message);
        show_field(step);
        // A field that fails its check drops into the edit loop below, even though F10 was pressed
        // earlier.
        if (passed) return KEY_F10;
    }
    for (;;) {
        fld_edit(f.column, f.row, f.value, f.type, f.picture, 0, 0, rpt_options_window);
        uint8_t key = fld_exit_key;
        if (rpt_field_exit_hook(step)) key = KEY_ESC;
        if (key == KEY_F1) {
            hlp_edit_menu(step == RPT_STEP_OPTION ? rpt_option_help_window : nullptr);
            continue;
        }
        if (key == KEY_ESC || key == KEY_UP) return key;
        char message[CHS_MESSAGE_SIZE];
        const bool passed = rpt_check_option(step, message);
        // Shown again because the check hands rpt_device to the choose box, which can put another
        // value in it.
        show_field(step);
        if (passed) {
            win_message_line(nullptr, "");
            return key;
        }
    }
}

uint8_t rpt_options_dialog() {
    // May be null when the window cannot be opened; the dialog then runs without its help line.
    win_record* help_line = open_help_line();
    const int first = has_option() ? RPT_STEP_OPTION : RPT_STEP_DEVICE;
    bool accepted = false;
    uint8_t last = KEY_ESC;
    int step = first;
    for (;;) {
        if (step == RPT_STEP_TRIM_DEVICE) {
            // Trimmed in place, so that the device is later opened by its name without the
            // padding.
            str_remove_blanks(rpt_device, rpt_device);
        } else if (step == RPT_STEP_TAKE_LENGTH) {
            rpt_page_length = length_of_text();
            // F10 does not leave at once: the steps still ahead run first, so their fields are
            // checked and the length is taken before the dialog ends.
            if (accepted) {
                last = KEY_F10;
                break;
            }
        } else if (!rpt_option_skip(step)) {
            const uint8_t key = rpt_edit_option(step, accepted);
            if (key == KEY_ESC) {
                last = KEY_ESC;
                break;
            }
            if (key == KEY_F10) accepted = true;
            if (key == KEY_UP) {
                // Up on the first step stays there, so a report without an option does not reach
                // the option field.
                if (step > first) --step;
                continue;
            }
        }
        // Without F10 the steps begin again after the last one, so the operator can go round until
        // F10 or Esc.
        if (++step > RPT_STEP_TAKE_LENGTH) step = first;
    }
    if (help_line != nullptr) win_close(&help_line);
    return last;
}
