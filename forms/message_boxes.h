// Message and prompt boxes.
//
// msg_show puts a one-line box near the cursor for some seconds or until a
// key; msg_alert does the same with a beep and hands back the key;
// msg_prompt_value edits one value through a picture in a one-line box,
// with a check of the answer and a help routine for F1.
#pragma once

#include <cstdint>

#include "base/windows.h"

// How the boxes of the forms library (message, prompt, help notice, key
// hint, device line) open their windows: win_open, unless a runtime
// installs its own opener once, for the whole process.
using msg_window_opener = int (*)(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height,
                                  uint8_t fill_attr, uint8_t border_attr, uint8_t shadow,
                                  const uint8_t border[WIN_BORDER_CHARS], uint8_t title_pos,
                                  const char* title);
extern msg_window_opener msg_open_window;

// Shows the text centred in a box two rows below the cursor (row 3 when the
// cursor is near the bottom). Seconds above 0.01: waits that long or until
// a key (which is read); otherwise waits until a key is waiting and leaves
// it for the caller. A box that cannot be opened becomes a console line on
// row 25 and the call returns at once.
void msg_show(const char* title, const char* text, double seconds);

// Beeps, shows the text without a title, reads one key and returns it.
uint8_t msg_alert(const char* text);

// The check of a prompt: nonzero when the edited text is acceptable.
using msg_check = int (*)(const char* text);
using msg_help = void (*)();

// Edits one value: " title : " and the field, in a box two rows below the
// cursor (two above it in the last two rows). The check runs on each answer
// (error_text, when not empty, is shown when it refuses); help runs on F1.
// Ends with Esc (result = the initial value padded to the field's places)
// or with Enter or F10 on an accepted answer (result = the answer). The
// result must hold the field's places and the NUL (at most 256 bytes).
void msg_prompt_value(char* result, char type, const char* title, const char* initial,
                      const char* picture, const char* error_text, msg_check check, msg_help help);

// The geometry of a prompt box: its column, width, the columns the field
// shows, the field's places and the prompt text before it. The box holds
// the prompt text and the field as shown (the larger of its places and the
// picture's length), centred; past 78 columns it is 78 wide from column 2
// and the field scrolls in what is left.
struct msg_prompt_layout {
    int column;
    int width;
    int shown;
    int places;
    char prompt[80];
};
void msg_prompt_geometry(const char* title, const char* initial, const char* picture, char type,
                         msg_prompt_layout* layout);
