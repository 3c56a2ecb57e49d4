#include "platform/keys.h"

#include <cctype>
#include <cstring>

namespace {

// BIOS scan codes of a named key: plain, with Shift, with Ctrl, with Alt.
// 0 means the BIOS has no such key or its key code collides with another
// key's (see keys.h); the character of the non-extended forms is below.
struct key_forms {
    key_base base;
    const char* name;
    uint8_t plain, shift, ctrl, alt;
};

constexpr key_forms k_forms[] = {
    {key_base::f1, "F1", 0x3B, 0x54, 0x5E, 0x68},
    {key_base::f2, "F2", 0x3C, 0x55, 0x5F, 0x69},
    {key_base::f3, "F3", 0x3D, 0x56, 0x60, 0x6A},
    {key_base::f4, "F4", 0x3E, 0x57, 0x61, 0x6B},
    {key_base::f5, "F5", 0x3F, 0x58, 0x62, 0x6C},
    {key_base::f6, "F6", 0x40, 0x59, 0x63, 0x6D},
    {key_base::f7, "F7", 0x41, 0x5A, 0x64, 0x6E},
    {key_base::f8, "F8", 0x42, 0x5B, 0x65, 0x6F},
    {key_base::f9, "F9", 0x43, 0x5C, 0x66, 0x70},
    {key_base::f10, "F10", 0x44, 0x5D, 0x67, 0x71},
    {key_base::f11, "F11", 0x85, 0x87, 0x89, 0x8B},
    {key_base::f12, "F12", 0x86, 0x88, 0x8A, 0x8C},
    // Alt with a grey cursor key gives scan codes 97h..A3h, which collide
    // with Alt+I, O, P, ], S, D, F, G and H; Ctrl+Down, Ctrl+Ins and Ctrl+Del
    // (91h..93h) collide with Alt+W, E and R. Only Alt+Right (9Dh) is free.
    {key_base::up, "Up", 0x48, 0x48, 0x8D, 0},
    {key_base::down, "Down", 0x50, 0x50, 0, 0},
    {key_base::left, "Left", 0x4B, 0x4B, 0x73, 0},
    {key_base::right, "Right", 0x4D, 0x4D, 0x74, 0x9D},
    {key_base::home, "Home", 0x47, 0x47, 0x77, 0},
    {key_base::end, "End", 0x4F, 0x4F, 0x75, 0},
    {key_base::pg_up, "PgUp", 0x49, 0x49, 0x84, 0},
    {key_base::pg_dn, "PgDn", 0x51, 0x51, 0x76, 0},
    {key_base::ins, "Ins", 0x52, 0x52, 0, 0},
    {key_base::del, "Del", 0x53, 0x53, 0, 0},
    // Keys with a character; the Alt forms are extended. Alt+Esc (01h)
    // collides with Alt+0 (81h), Alt+Tab (A5h) with Alt+K. Ctrl+Tab (94h) is
    // given although its key code is Alt+T's (14h + 128), as on the PC: the
    // BIOS hands it out as a key of its own.
    {key_base::enter, "Enter", 0x1C, 0x1C, 0x1C, 0x1C},
    {key_base::tab, "Tab", 0x0F, 0x0F, 0x94, 0},
    {key_base::backspace, "BkSp", 0x0E, 0x0E, 0x0E, 0x0E},
    {key_base::esc, "Esc", 0x01, 0x01, 0x01, 0},
};

const key_forms* forms_of(key_base base) {
    for (const key_forms& f : k_forms) {
        if (f.base == base) {
            return &f;
        }
    }
    return nullptr;
}

uint8_t shift_bits(int mods) {
    uint8_t bits = 0;
    if (mods & KEY_MOD_SHIFT) bits |= BIOS_SHIFT;
    if (mods & KEY_MOD_CTRL) bits |= BIOS_CTRL;
    if (mods & KEY_MOD_ALT) bits |= BIOS_ALT;
    return bits;
}

// Scan codes of the Alt+character keys ("" where there is none).
uint8_t alt_scan(uint8_t c) {
    static const char k_letters[] = "qwertyuiop";   // 10h..19h
    static const char k_letters2[] = "asdfghjkl";   // 1Eh..26h
    static const char k_letters3[] = "zxcvbnm";     // 2Ch..32h
    const int lower = (c < 128) ? std::tolower(c) : 0;
    if (lower != 0) {
        if (const char* p = std::strchr(k_letters, lower); p && *p) return static_cast<uint8_t>(0x10 + (p - k_letters));
        if (const char* p = std::strchr(k_letters2, lower); p && *p) return static_cast<uint8_t>(0x1E + (p - k_letters2));
        if (const char* p = std::strchr(k_letters3, lower); p && *p) return static_cast<uint8_t>(0x2C + (p - k_letters3));
    }
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1')); // Alt-9 is 80h
    switch (c) {
    case '0': return 0x81;
    case '-': return 0x82;
    case '=': return 0x83;
    case '[': return 0x1A;
    case ']': return 0x1B;
    case ';': return 0x27;
    case '\'': return 0x28;
    case '`': return 0x29;
    case '\\': return 0x2B;
    case ',': return 0x33;
    case '.': return 0x34;
    case '/': return 0x35;
    default: return 0;
    }
}

} // namespace

bool key_compose(key_base base, int mods, bios_key* out) {
    const key_forms* f = forms_of(base);
    if (f == nullptr) {
        return false;
    }
    bios_key key;
    key.shifts = shift_bits(mods);
    // The BIOS gives Alt precedence over Ctrl, and Ctrl over Shift.
    const bool alt = (mods & KEY_MOD_ALT) != 0;
    const bool ctrl = !alt && (mods & KEY_MOD_CTRL) != 0;
    const bool shift = !alt && !ctrl && (mods & KEY_MOD_SHIFT) != 0;
    key.scan = alt ? f->alt : ctrl ? f->ctrl : shift ? f->shift : f->plain;
    if (key.scan == 0) {
        return false;
    }
    switch (base) {
    case key_base::enter:
        key.ch = alt ? 0 : ctrl ? 10 : 13;
        break;
    case key_base::tab:
        key.ch = shift || ctrl ? 0 : 9; // Shift+Tab is extended 0Fh (143), Ctrl+Tab 94h
        break;
    case key_base::backspace:
        key.ch = alt ? 0 : ctrl ? 127 : 8;
        break;
    case key_base::esc:
        key.ch = 27;
        break;
    default:
        key.ch = 0;
        break;
    }
    *out = key;
    return true;
}

bool key_compose_char(uint8_t c, int mods, bios_key* out) {
    bios_key key;
    key.shifts = shift_bits(mods);
    if (mods & KEY_MOD_ALT) {
        key.scan = alt_scan(c);
        if (key.scan == 0) {
            return false;
        }
        key.ch = 0;
        *out = key;
        return true;
    }
    if (mods & KEY_MOD_CTRL) {
        if (std::isalpha(c) && c < 128) {
            key.ch = static_cast<uint8_t>(std::toupper(c) - '@');
        } else if (c == '[' || c == '\\' || c == ']' || c == '^' || c == '_') {
            key.ch = static_cast<uint8_t>(c - '@'); // 27..31
        } else {
            return false;
        }
        *out = key;
        return true;
    }
    key.ch = c;
    *out = key;
    return true;
}

uint8_t key_code(const bios_key& key, bool* extended) {
    if (key.ch == 0 || key.ch == 0xE0) {
        *extended = true;
        return static_cast<uint8_t>(key.scan | 0x80);
    }
    *extended = false;
    return key.ch;
}

bool key_by_name(std::string_view name, bios_key* out) {
    int mods = 0;
    for (;;) {
        if (name.size() > 6 && name.substr(0, 6) == "Shift-") {
            mods |= KEY_MOD_SHIFT;
            name.remove_prefix(6);
        } else if (name.size() > 5 && name.substr(0, 5) == "Ctrl-") {
            mods |= KEY_MOD_CTRL;
            name.remove_prefix(5);
        } else if (name.size() > 4 && name.substr(0, 4) == "Alt-") {
            mods |= KEY_MOD_ALT;
            name.remove_prefix(4);
        } else {
            break;
        }
    }
    for (const key_forms& f : k_forms) {
        if (name == f.name) {
            return key_compose(f.base, mods, out);
        }
    }
    if (name.size() == 1 && mods != 0 && mods != KEY_MOD_SHIFT) {
        return key_compose_char(static_cast<uint8_t>(name[0]), mods, out);
    }
    return false;
}
