/*
 * Turns a key script into a flat list of keystrokes, screen dumps and waits, in script order. The
 * main loop walks the text by byte position: line breaks are skipped, "<" hands the text up to ">"
 * to the token parser, and anything else is decoded as one UTF-8 character and mapped to code page
 * 437. Nothing is typed or timed here; a wait is just an item in the list. The first error ends
 * the parse.
 */
#include "platform/key_script.h"

#include <charconv>

#include "platform/cp437.h"

namespace {

// Only a whole decimal number from 0 to max passes: from_chars takes a minus sign and stops at the
// first non-digit, so "-5" and "12x" need the checks on value and end pointer. On failure *out
// keeps its old value.
bool parse_number(std::string_view text, int64_t max, int64_t* out) {
    if (text.empty()) {
        return false;
    }
    int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < 0 || value > max) {
        return false;
    }
    *out = value;
    return true;
}

// With no slash allowed and no leading dot, a name can neither hold a directory part nor be "..".
bool plain_name(std::string_view name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool parse_token(std::string_view token, script_item* item) {
    if (token == "Lt") {
        item->kind = script_item::key;
        item->keystroke = bios_key{'<', 0, 0};
        return true;
    }
    // A token with a space must be one of the four words with an argument; it never falls through
    // to the key names.
    const size_t space = token.find(' ');
    if (space != std::string_view::npos) {
        const std::string_view word = token.substr(0, space);
        const std::string_view arg = token.substr(space + 1);
        int64_t n = 0;
        if (word == "Dump" && plain_name(arg)) {
            item->kind = script_item::dump;
            item->name = std::string(arg);
            return true;
        }
        // The limit is 366 days, 31622400000 ms, which needs 64-bit arithmetic.
        if (word == "Wait" && parse_number(arg, 24LL * 3600 * 1000 * 366, &n)) {
            item->kind = script_item::wait;
            item->ms = n;
            return true;
        }
        if (word == "Code" && parse_number(arg, 255, &n)) {
            item->kind = script_item::key;
            // key_code sets bit 7 on an extended key's scan code, so the bit is taken off here:
            // 187 becomes scan 59 (3Bh), the same as F1.
            item->keystroke = n >= 128 ? bios_key{0, static_cast<uint8_t>(n - 128), 0}
                                       : bios_key{static_cast<uint8_t>(n), 0, 0};
            return true;
        }
        // 0 and E0h are refused because key_code reads either character as the mark of an extended
        // key.
        if (word == "Char" && parse_number(arg, 255, &n) && n != 0 && n != 0xE0) {
            item->kind = script_item::key;
            item->keystroke = bios_key{static_cast<uint8_t>(n), 0, 0};
            return true;
        }
        return false;
    }
    item->kind = script_item::key;
    return key_by_name(token, &item->keystroke);
}

// Returns 0 for a byte that cannot start a character: continuation bytes, C0h and C1h (overlong
// forms only) and F5h upwards (past U+10FFFF).
size_t utf8_length(uint8_t b) {
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

} // namespace

// After a failure, items still holds what was parsed before the error.
bool key_script_parse(std::string_view text, std::vector<script_item>* items, std::string* error) {
    items->clear();
    int line = 1;
    size_t i = 0;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    while (i < text.size()) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        if (b == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (b == '\r') {
            ++i;
            continue;
        }
        script_item item;
        if (b == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nl = text.find('\n', i + 1);
            // A token must close on its own line, so a stray "<" is reported where it stands.
            if (close == std::string_view::npos || (nl != std::string_view::npos && nl < close)) {
                return fail("\"<\" without \">\" (write <Lt> for the character)");
            }
            const std::string_view token = text.substr(i + 1, close - i - 1);
            if (!parse_token(token, &item)) {
                return fail("unknown token <" + std::string(token) + ">");
            }
            items->push_back(item);
            i = close + 1;
            continue;
        }
        const size_t length = utf8_length(b);
        if (length == 0 || i + length > text.size()) {
            return fail("a byte that is not UTF-8");
        }
        uint32_t cp = b;
        if (length > 1) {
            // The lead byte's length bits are masked off, then each further byte adds six bits:
            // C3h A9h gives 3, then 3 * 64 + 29h = E9h.
            cp = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
            for (size_t k = 1; k < length; ++k) {
                const uint8_t c = static_cast<uint8_t>(text[i + k]);
                if ((c & 0xC0) != 0x80) {
                    return fail("a byte that is not UTF-8");
                }
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        const int c = cp437_from_unicode(cp);
        // Raw control characters other than tab are refused, yet a code point from 32 up whose
        // code page byte is below 32 passes.
        if (c <= 0 || (c < 32 && cp < 32 && c != 9)) {
            return fail("a character code page 437 cannot type");
        }
        if (c == 9) {
            // Composed so that it carries the Tab key's scan code, as <Tab> does.
            key_compose(key_base::tab, 0, &item.keystroke);
        } else {
            item.keystroke = bios_key{static_cast<uint8_t>(c), 0, 0};
        }
        items->push_back(item);
        i += length;
    }
    return true;
}
