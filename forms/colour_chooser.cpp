/*
 * Keeps the chooser's state as two nibbles and steps them key by key, without drawing anything:
 * clr_start splits an attribute, clr_step changes it and clr_attribute joins it again.
 */
#include "forms/colour_chooser.h"

#include "base/keyboard.h"

clr_state clr_start(int mode, uint8_t attribute) {
    clr_state s{};
    s.mode = mode;
    // 0x1E starts as 14 on 1; attribute 0 starts as 15 on 0.
    s.foreground = attribute == 0 ? 15 : attribute & 0x0F;
    s.background = attribute >> 4;
    s.background_changing = false;
    s.mouse_count = 0;
    return s;
}

void clr_step(clr_state* state, uint8_t key, bool from_mouse) {
    clr_state& s = *state;
    const bool vertical = key == KEY_UP || key == KEY_DOWN;
    if (vertical && from_mouse) {
        // The mouse moves towards the other bar: up from the background bar,
        // down from the foreground bar, and only every third step counts.
        const bool towards_other = (key == KEY_UP) == s.background_changing;
        if (!towards_other) {
            s.mouse_count = 0;
            return;
        }
        // The first two steps only count; the third goes on and makes the move.
        if (++s.mouse_count < CLR_MOUSE_STEPS) return;
    }
    s.mouse_count = 0;
    int& nibble = s.background_changing ? s.background : s.foreground;
    if (vertical) {
        if (s.mode == CLR_BOTH) s.background_changing = !s.background_changing;
    } else if (key == KEY_LEFT) {
        // Adding 15 steps down without going negative: 0 becomes 15.
        nibble = (nibble + 15) % 16;
    } else if (key == KEY_RIGHT) {
        nibble = (nibble + 1) % 16;
    }
    // Checked after either nibble changes, so Left from 1 on 0 stays at 1.
    if (s.foreground == 0 && s.background == 0) s.foreground = 1;
}

uint8_t clr_attribute(const clr_state& state) {
    return static_cast<uint8_t>(16 * state.background + state.foreground);
}
