#include "platform/key_decoder.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace {

constexpr uint8_t ESC = 0x1B;

void push_key(const bios_key& key, std::vector<term_event>* out) {
    term_event e;
    e.key = key;
    out->push_back(e);
}

void push_base(key_base base, int mods, std::vector<term_event>* out) {
    bios_key key;
    if (key_compose(base, mods, &key)) {
        push_key(key, out);
    }
}

void push_char(uint8_t c, int mods, std::vector<term_event>* out) {
    bios_key key;
    if (key_compose_char(c, mods, &key)) {
        push_key(key, out);
    }
}

// A single byte below 128 typed on its own (or after ESC, with Alt).
void push_byte(uint8_t b, int mods, std::vector<term_event>* out) {
    switch (b) {
    case 13: push_base(key_base::enter, mods, out); return;
    case 10: push_base(key_base::enter, mods | KEY_MOD_CTRL, out); return; // Ctrl+J is Ctrl+Enter
    case 9: push_base(key_base::tab, mods, out); return;
    case 8:
    case 127: push_base(key_base::backspace, mods, out); return;
    case ESC: push_base(key_base::esc, mods, out); return;
    default: break;
    }
    if (b < 32) {
        if (mods & KEY_MOD_ALT) {
            // Alt with a Ctrl letter: the BIOS gives Alt with the letter.
            if (b >= 1 && b <= 26) {
                push_char(static_cast<uint8_t>('a' + b - 1), mods, out);
            }
            return;
        }
        bios_key key;
        key.ch = b;
        key.shifts = BIOS_CTRL;
        if (b != 0) { // Ctrl+@ (NUL) has no key code of its own
            push_key(key, out);
        }
        return;
    }
    push_char(b, mods, out);
}

// The parameters of a CSI sequence: groups separated by ";", each of one
// or more values separated by ":" ("13;5:1" gives {13}, {5, 1}). An empty
// value is -1. False when a value is not a number of a few digits, or there
// are more groups (a device-attributes answer lists a dozen or so) or values
// than any report has.
constexpr size_t k_max_groups = 32;
constexpr size_t k_max_values = 4;

using csi_groups = std::vector<std::vector<int>>;

bool parse_groups(const std::string& text, csi_groups* groups) {
    groups->clear();
    if (text.empty()) {
        return true;
    }
    groups->emplace_back();
    int value = 0;
    int digits = 0;
    auto close_value = [&]() {
        groups->back().push_back(digits > 0 ? value : -1);
        value = 0;
        digits = 0;
        return groups->back().size() <= k_max_values;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > 5) return false;
            value = value * 10 + (c - '0');
        } else if (c == ':') {
            if (!close_value()) return false;
        } else if (c == ';') {
            if (!close_value() || groups->size() == k_max_groups) return false;
            groups->emplace_back();
        } else {
            return false;
        }
    }
    return close_value();
}

// The first value of each group: the plain parameters of the legacy forms.
std::vector<int> firsts(const csi_groups& groups) {
    std::vector<int> p;
    for (const std::vector<int>& g : groups) p.push_back(g[0]);
    return p;
}

// The event type of a key report (1 press, 2 repeat, 3 release), the
// second value of the modifier group; a press when absent.
int event_type(const csi_groups& groups, size_t mods_group) {
    if (mods_group >= groups.size() || groups[mods_group].size() < 2 || groups[mods_group][1] < 1) {
        return 1;
    }
    return groups[mods_group][1];
}

// Whether the group is a single value (or absent): only a key report's code
// and modifier groups may carry more.
bool plain_group(const csi_groups& groups, size_t index) {
    return index >= groups.size() || groups[index].size() == 1;
}

int mods_of(const std::vector<int>& p, size_t index) {
    if (index >= p.size() || p[index] < 1) {
        return 0;
    }
    int m = p[index] - 1;
    int mods = m & (KEY_MOD_SHIFT | KEY_MOD_ALT | KEY_MOD_CTRL);
    if (m & 8) mods |= KEY_MOD_ALT; // Meta counts as Alt
    return mods;
}

key_base tilde_key(int n, int* extra_mods) {
    *extra_mods = 0;
    switch (n) {
    case 1: case 7: return key_base::home;
    case 2: return key_base::ins;
    case 3: return key_base::del;
    case 4: case 8: return key_base::end;
    case 5: return key_base::pg_up;
    case 6: return key_base::pg_dn;
    case 11: return key_base::f1;
    case 12: return key_base::f2;
    case 13: return key_base::f3;
    case 14: return key_base::f4;
    case 15: return key_base::f5;
    case 17: return key_base::f6;
    case 18: return key_base::f7;
    case 19: return key_base::f8;
    case 20: return key_base::f9;
    case 21: return key_base::f10;
    case 23: return key_base::f11;
    case 24: return key_base::f12;
    default: break;
    }
    // rxvt's shifted function keys F3..F10.
    static const int k_shifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i) {
        if (k_shifted[i] == n) {
            *extra_mods = KEY_MOD_SHIFT;
            return static_cast<key_base>(static_cast<int>(key_base::f3) + i);
        }
    }
    return key_base::none;
}

key_base letter_key(char final) {
    switch (final) {
    case 'A': return key_base::up;
    case 'B': return key_base::down;
    case 'C': return key_base::right;
    case 'D': return key_base::left;
    case 'H': return key_base::home;
    case 'F': return key_base::end;
    case 'P': return key_base::f1;
    case 'Q': return key_base::f2;
    case 'R': return key_base::f3;
    case 'S': return key_base::f4;
    default: return key_base::none;
    }
}

// A key given by its Unicode code point and modifiers (CSI u, and xterm's
// CSI 27 ; mods ; code ~).
void push_code_point(int cp, int mods, std::vector<term_event>* out) {
    switch (cp) {
    case 13: push_base(key_base::enter, mods, out); return;
    case 9: push_base(key_base::tab, mods, out); return;
    case 27: push_base(key_base::esc, mods, out); return;
    case 8:
    case 127: push_base(key_base::backspace, mods, out); return;
    default: break;
    }
    if (cp < 32) {
        push_byte(static_cast<uint8_t>(cp), mods, out);
        return;
    }
    const int c = cp437_from_unicode(static_cast<uint32_t>(cp));
    if (c < 0) {
        return;
    }
    if (c >= 128 && mods != 0 && mods != KEY_MOD_SHIFT) {
        return;
    }
    push_char(static_cast<uint8_t>(c), mods & ~KEY_MOD_SHIFT, out);
}

void decode_mouse(const std::vector<int>& p, char final, std::vector<term_event>* out) {
    if (p.size() != 3 || p[0] < 0 || p[1] < 1 || p[2] < 1) {
        return;
    }
    const int b = p[0];
    if (b & 64) {
        return; // wheel
    }
    term_event e;
    e.kind = term_event_kind::mouse;
    e.mouse.button = b & 3;
    e.mouse.motion = (b & 32) != 0;
    e.mouse.press = final == 'M';
    e.mouse.column = p[1];
    e.mouse.row = p[2];
    if (e.mouse.button == 3 && !e.mouse.motion) {
        return; // a release without a button is only sent in other modes
    }
    out->push_back(e);
}

// An answer of the terminal to a question asked at start.
void push_reply(term_event_kind kind, int value, std::vector<term_event>* out) {
    term_event e;
    e.kind = kind;
    e.value = value;
    out->push_back(e);
}

// CSI ? flags u, and CSI ? attributes c (29 is the ANSI text locator).
void decode_reply(const csi_groups& groups, char final, std::vector<term_event>* out) {
    const std::vector<int> p = firsts(groups);
    if (final == 'u' && p.size() == 1 && p[0] >= 0) {
        push_reply(term_event_kind::keyboard_flags, p[0], out);
    } else if (final == 'c' && !p.empty()) {
        bool locator = false;
        for (int v : p) locator = locator || v == 29;
        push_reply(term_event_kind::device_attributes, locator ? 1 : 0, out);
    }
}

// A complete CSI sequence: parameter text (private marker first, if any),
// intermediates and the final byte. alt_mods is KEY_MOD_ALT when ESC came
// before it.
void decode_csi(const std::string& params_text, char final, int alt_mods,
                std::vector<term_event>* out) {
    std::string text = params_text;
    char marker = 0;
    if (!text.empty() && (text[0] == '<' || text[0] == '?' || text[0] == '>' || text[0] == '=')) {
        marker = text[0];
        text.erase(0, 1);
    }
    csi_groups groups;
    if (!parse_groups(text, &groups)) {
        return;
    }
    const std::vector<int> p = firsts(groups);
    if (marker == '<') {
        if ((final == 'M' || final == 'm') && alt_mods == 0 && plain_group(groups, 0) &&
            plain_group(groups, 1) && plain_group(groups, 2)) {
            decode_mouse(p, final, out);
        }
        return;
    }
    if (marker == '?') {
        if (alt_mods == 0) decode_reply(groups, final, out);
        return;
    }
    if (marker != 0) {
        return; // other replies, not keys
    }
    if (!plain_group(groups, 0) && final != 'u') {
        return;
    }
    // rxvt: "$" shift, "^" ctrl, "@" ctrl+shift after a "~" number.
    int rxvt_mods = -1;
    if (final == '$') rxvt_mods = KEY_MOD_SHIFT;
    if (final == '^') rxvt_mods = KEY_MOD_CTRL;
    if (final == '@') rxvt_mods = KEY_MOD_CTRL | KEY_MOD_SHIFT;
    if (final == '~' || rxvt_mods >= 0) {
        if (p.empty() || p[0] < 0) {
            return;
        }
        if (final == '~' && p[0] == 27) {
            // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
            if (p.size() == 3 && p[1] >= 1 && p[2] >= 0 && plain_group(groups, 1) && plain_group(groups, 2)) {
                push_code_point(p[2], mods_of(p, 1) | alt_mods, out);
            }
            return;
        }
        int extra = 0;
        const key_base base = tilde_key(p[0], &extra);
        if (base == key_base::none || p.size() > 2 || event_type(groups, 1) == 3) {
            return;
        }
        const int mods = (rxvt_mods >= 0 ? rxvt_mods : mods_of(p, 1)) | extra | alt_mods;
        push_base(base, mods, out);
        return;
    }
    if (final == 'u') {
        // CSI code[:shifted[:base]] [; mods[:event] [; text]] u: the key's
        // own code (the alternates are not asked for), its modifiers, and
        // whether it was pressed, repeated or released.
        if (p.empty() || p[0] < 0 || p.size() > 3 || event_type(groups, 1) == 3) {
            return;
        }
        push_code_point(p[0], mods_of(p, 1) | alt_mods, out);
        return;
    }
    if (final == 'Z' && p.empty()) {
        push_base(key_base::tab, KEY_MOD_SHIFT | alt_mods, out);
        return;
    }
    // rxvt's shifted arrows.
    if (final >= 'a' && final <= 'd' && p.empty()) {
        static const key_base k_arrows[] = {key_base::up, key_base::down, key_base::right, key_base::left};
        push_base(k_arrows[final - 'a'], KEY_MOD_SHIFT | alt_mods, out);
        return;
    }
    const key_base base = letter_key(final);
    if (base == key_base::none || p.size() > 2 || event_type(groups, 1) == 3) {
        return;
    }
    if (!p.empty() && p[0] > 1) {
        return;
    }
    push_base(base, mods_of(p, 1) | alt_mods, out);
}

// A complete SS3 sequence (ESC O, optional modifier digits, final).
void decode_ss3(const std::string& params_text, char final, int alt_mods,
                std::vector<term_event>* out) {
    csi_groups groups;
    if (!parse_groups(params_text, &groups) || groups.size() > 2 || !plain_group(groups, 0) ||
        !plain_group(groups, 1)) {
        return;
    }
    const std::vector<int> p = firsts(groups);
    const int mods = (p.empty() ? 0 : mods_of(p, p.size() - 1)) | alt_mods;
    if (final >= 'a' && final <= 'd' && p.empty()) {
        // rxvt's Ctrl arrows.
        static const key_base k_arrows[] = {key_base::up, key_base::down, key_base::right, key_base::left};
        push_base(k_arrows[final - 'a'], KEY_MOD_CTRL | alt_mods, out);
        return;
    }
    const key_base base = letter_key(final);
    if (base != key_base::none) {
        push_base(base, mods, out);
        return;
    }
    // The keypad in application mode.
    if (final == 'M') {
        push_base(key_base::enter, mods, out);
        return;
    }
    static const char k_keypad[] = "jklmnopqrstuvwxyX";
    static const char k_chars[] = "*+,-./0123456789=";
    for (int i = 0; k_keypad[i] != 0; ++i) {
        if (k_keypad[i] == final) {
            push_char(static_cast<uint8_t>(k_chars[i]), mods & ~KEY_MOD_SHIFT, out);
            return;
        }
    }
}

bool is_final(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

// Length of the UTF-8 character that starts with b, 0 when b cannot start one.
size_t utf8_length(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

uint32_t utf8_decode(const std::string& s, size_t start, size_t length, bool* ok) {
    const uint8_t b0 = static_cast<uint8_t>(s[start]);
    uint32_t cp = (length == 2) ? (b0 & 0x1F) : (length == 3) ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t i = 1; i < length; ++i) {
        const uint8_t b = static_cast<uint8_t>(s[start + i]);
        if ((b & 0xC0) != 0x80) {
            *ok = false;
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    const uint32_t min = (length == 2) ? 0x80 : (length == 3) ? 0x800 : 0x10000;
    *ok = cp >= min && cp < 0x110000 && !(cp >= 0xD800 && cp <= 0xDFFF);
    return cp;
}

enum class parse_result { incomplete, done, broken };

// Tries to decode the pending bytes, which start with ESC or a UTF-8 lead
// byte. On done or broken the bytes used are removed.
parse_result parse_pending(key_decoder* d, std::vector<term_event>* out) {
    std::string& s = d->pending;
    size_t i = 0;
    int alt_mods = 0;
    if (static_cast<uint8_t>(s[0]) != ESC) {
        // A UTF-8 character.
        const size_t length = utf8_length(static_cast<uint8_t>(s[0]));
        if (s.size() < length) {
            for (size_t k = 1; k < s.size(); ++k) {
                if ((static_cast<uint8_t>(s[k]) & 0xC0) != 0x80) {
                    s.erase(0, k);
                    return parse_result::broken;
                }
            }
            return parse_result::incomplete;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<uint8_t>(s[k]) & 0xC0) != 0x80) {
                s.erase(0, k); // the byte that broke it starts afresh
                return parse_result::broken;
            }
        }
        bool ok = false;
        const uint32_t cp = utf8_decode(s, 0, length, &ok);
        s.erase(0, length);
        if (!ok) {
            return parse_result::broken;
        }
        const int c = cp437_from_unicode(cp);
        if (c >= 32) {
            push_char(static_cast<uint8_t>(c), 0, out);
        }
        return parse_result::done;
    }
    i = 1;
    if (s.size() < 2) {
        return parse_result::incomplete;
    }
    if (static_cast<uint8_t>(s[1]) == ESC) {
        // ESC ESC: Alt before an escape sequence, or Esc followed by ESC.
        if (s.size() < 3) {
            return parse_result::incomplete;
        }
        if (s[2] == '[' || s[2] == 'O') {
            alt_mods = KEY_MOD_ALT;
            i = 2;
        } else {
            push_base(key_base::esc, 0, out);
            s.erase(0, 1);
            return parse_result::done;
        }
    }
    const uint8_t intro = static_cast<uint8_t>(s[i]);
    if (intro == '[' || intro == 'O') {
        size_t j = i + 1;
        if (intro == '[' && j < s.size() && s[j] == '[') {
            // Linux console F1..F5: ESC [ [ A..E
            if (j + 1 >= s.size()) return parse_result::incomplete;
            const char f = s[j + 1];
            s.erase(0, j + 2);
            if (f >= 'A' && f <= 'E') {
                push_base(static_cast<key_base>(static_cast<int>(key_base::f1) + (f - 'A')), alt_mods, out);
                return parse_result::done;
            }
            return parse_result::broken;
        }
        const size_t params_start = j;
        while (j < s.size()) {
            const uint8_t b = static_cast<uint8_t>(s[j]);
            if (intro == '[' && b == '$' && j > params_start) {
                break; // rxvt's shift form ends in "$"
            }
            if (b >= 0x20 && b <= 0x3F) {
                ++j;
                continue;
            }
            break;
        }
        if (j >= s.size()) {
            return parse_result::incomplete;
        }
        const uint8_t final = static_cast<uint8_t>(s[j]);
        std::string params = s.substr(params_start, j - params_start);
        if (!is_final(final) && final != '$') {
            // A byte that cannot be in a sequence: drop what came before it.
            s.erase(0, j);
            return parse_result::broken;
        }
        s.erase(0, j + 1);
        for (char c : params) {
            if (static_cast<uint8_t>(c) < 0x30) {
                return parse_result::broken; // intermediates: no key uses them
            }
        }
        if (intro == '[') {
            decode_csi(params, static_cast<char>(final), alt_mods, out);
        } else {
            decode_ss3(params, static_cast<char>(final), alt_mods, out);
        }
        return parse_result::done;
    }
    // ESC and a key: the Alt form of that key.
    if (intro < 0x80) {
        s.erase(0, 2);
        push_byte(intro, KEY_MOD_ALT, out);
        return parse_result::done;
    }
    // ESC and a UTF-8 character: no Alt key has such a character.
    const size_t length = utf8_length(intro);
    if (length == 0) {
        s.erase(0, 2);
        return parse_result::broken;
    }
    if (s.size() < 1 + length) {
        return parse_result::incomplete;
    }
    s.erase(0, 1 + length);
    return parse_result::done;
}

void feed_byte(key_decoder* d, uint8_t b, int64_t now_ms, std::vector<term_event>* out) {
    if (d->discarding) {
        // Inside an over-long sequence: drop up to its final byte.
        if (is_final(b) || b == ESC) {
            d->discarding = false;
        }
        if (b != ESC) {
            return;
        }
    }
    if (d->pending.empty()) {
        if (b == ESC || b >= 0x80) {
            if (b >= 0x80 && utf8_length(b) == 0) {
                return; // a byte that starts nothing
            }
            d->pending.push_back(static_cast<char>(b));
            d->pending_since = now_ms;
            return;
        }
        push_byte(b, 0, out);
        return;
    }
    d->pending.push_back(static_cast<char>(b));
    for (;;) {
        if (d->pending.empty()) {
            return;
        }
        const parse_result r = parse_pending(d, out);
        if (r == parse_result::incomplete) {
            if (d->pending.size() > KEY_MAX_SEQUENCE) {
                d->pending.clear();
                d->discarding = true;
            }
            return;
        }
        // What is left over starts a new sequence or is typed as it stands.
        while (!d->pending.empty()) {
            const uint8_t first = static_cast<uint8_t>(d->pending[0]);
            if (first == ESC || utf8_length(first) != 0) {
                break;
            }
            d->pending.erase(0, 1);
            if (first < 0x80) {
                push_byte(first, 0, out);
            }
        }
        if (d->pending.empty()) {
            return;
        }
        d->pending_since = now_ms;
    }
}

} // namespace

void key_decoder_expire(key_decoder* d, int64_t now_ms, std::vector<term_event>* out) {
    if (d->pending.empty() || now_ms - d->pending_since < d->esc_delay_ms) {
        return;
    }
    const std::string s = d->pending;
    d->pending.clear();
    if (s == "\x1b") {
        push_base(key_base::esc, 0, out);
    } else if (s == "\x1b\x1b") {
        // Esc pressed twice (a terminal sends Alt+Esc the same way, and the
        // BIOS code of Alt+Esc collides with Alt+0 anyway).
        push_base(key_base::esc, 0, out);
        push_base(key_base::esc, 0, out);
    } else if (s.size() == 2 && s[0] == ESC && static_cast<uint8_t>(s[1]) < 0x80) {
        push_byte(static_cast<uint8_t>(s[1]), KEY_MOD_ALT, out);
    }
}

int64_t key_decoder_deadline(const key_decoder* d) {
    if (d->pending.empty()) {
        return -1;
    }
    return d->pending_since + d->esc_delay_ms;
}

void key_decoder_feed(key_decoder* d, const uint8_t* bytes, size_t count, int64_t now_ms,
                      std::vector<term_event>* out) {
    key_decoder_expire(d, now_ms, out);
    for (size_t i = 0; i < count; ++i) {
        feed_byte(d, bytes[i], now_ms, out);
    }
}
