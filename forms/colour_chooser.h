// The colour-palette chooser: picks a display attribute (foreground and
// background colour) on the "Color Palette" chart, with markers under the
// colour bars and a sample of the attribute with its decimal and
// hexadecimal value.
#pragma once

#include <cstdint>

constexpr int CLR_FOREGROUND_ONLY = 0;
constexpr int CLR_BOTH = 1;
constexpr int CLR_MOUSE_STEPS = 3;  // vertical mouse keys that make one move

// The chooser's state between keys.
struct clr_state {
    int mode;          // CLR_FOREGROUND_ONLY or CLR_BOTH
    int foreground;    // 0..15
    int background;    // 0..15
    bool background_changing;  // the nibble the arrows change
    int mouse_count;   // vertical mouse keys in a row that count
};

// The start: foreground = the low nibble (15 when the attribute is 0),
// background = the high nibble, the foreground being changed.
clr_state clr_start(int mode, uint8_t attribute);
// One key (from_mouse: it came from the mouse): Up and Down change the
// nibble being changed (both modes only), Left and Right step it modulo 16;
// foreground 0 on background 0 becomes foreground 1.
void clr_step(clr_state* state, uint8_t key, bool from_mouse);
// 16 x background + foreground.
uint8_t clr_attribute(const clr_state& state);

// The chooser. Returns the chosen attribute, or the given one after Esc;
// the ending key (Enter or Esc) becomes the field editor's exit key. A
// chart or help colour of 0 keeps that window's border colour.
uint8_t cfg_choose_colour(int mode, uint8_t attribute, uint8_t chart_colour, uint8_t help_colour);
