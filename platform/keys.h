// BIOS keystrokes and the named keys of the keyboard.
//
// A keystroke is what INT 16h hands back: a character byte and a scan code.
// An extended key (function, cursor and Alt keys) has character 0 and its
// scan code; the suite's key code for it is the scan code with bit 7 set.
// The shift bits say which of Shift, Ctrl and Alt were held (the BIOS
// shift-flag bits 02h, 04h and 08h).
//
// Several BIOS keys share a key code with another one (Ctrl+Del's scan code
// 93h gives the same code as Alt+R, 13h + 128). Such keys are not produced
// at all, so a program never sees a key it did not press; only Ctrl+Tab is
// given, a key of its own at the BIOS whose code is Alt+T's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct bios_key {
    uint8_t ch = 0;     // character, 0 for an extended key
    uint8_t scan = 0;   // BIOS scan code
    uint8_t shifts = 0; // BIOS shift bits held with the key (02h, 04h, 08h)
};

inline bool operator==(const bios_key& a, const bios_key& b) {
    return a.ch == b.ch && a.scan == b.scan && a.shifts == b.shifts;
}

constexpr uint8_t BIOS_SHIFT = 0x02;
constexpr uint8_t BIOS_CTRL = 0x04;
constexpr uint8_t BIOS_ALT = 0x08;

// Modifier bits as terminals report them (xterm's parameter minus one).
constexpr int KEY_MOD_SHIFT = 1;
constexpr int KEY_MOD_ALT = 2;
constexpr int KEY_MOD_CTRL = 4;

// The keys that are more than a character.
enum class key_base : uint8_t {
    none,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    up, down, left, right, home, end, pg_up, pg_dn, ins, del,
    enter, tab, backspace, esc,
};

// The keystroke of a named key with modifiers (KEY_MOD_*); false when that
// combination gives no key (unknown to the BIOS, or colliding).
bool key_compose(key_base base, int mods, bios_key* out);

// The keystroke of a character (code page 437) with modifiers: Ctrl with a
// letter gives 1..26, Alt with a letter, digit or one of - = [ ] ; ' ` \ , . /
// gives the Alt key; false when the combination gives no key.
bool key_compose_char(uint8_t c, int mods, bios_key* out);

// The suite's key code of a keystroke and whether it is extended.
uint8_t key_code(const bios_key& key, bool* extended);

// A keystroke by its name as the headless key script writes it: "Enter",
// "Esc", "Tab", "BkSp", "F1".."F12", "Up", "Down", "Left", "Right", "Home",
// "End", "PgUp", "PgDn", "Ins", "Del", any of them or a character after
// "Shift-", "Ctrl-" and "Alt-" prefixes ("Ctrl-Enter", "Shift-Tab",
// "Alt-X", "Ctrl-PgUp", "Ctrl-A"). False for a name that gives no key.
bool key_by_name(std::string_view name, bios_key* out);
