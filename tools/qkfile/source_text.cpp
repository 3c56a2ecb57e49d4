/*
 * Converts between source text and the bytes stored in files. src_split does the reading: it cuts
 * the text into lines and tokens and turns strings into code page 437 at once, so that callers
 * measure and store file bytes. Callers then interpret words with src_decimal and src_hex_byte.
 * src_quote and src_hex work the other way for the dumps, writing forms that src_split accepts.
 */
#include "tools/qkfile/source_text.h"

#include <cctype>
#include <cstdlib>

#include "platform/cp437.h"

namespace {

bool is_word_char(char c) {
    // The cast matters: isalnum is undefined for a negative char, which bytes from 80h up can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '+';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 sequence at text[i]; the code point, or -1 when the
// bytes are not UTF-8.
long utf8_next(const std::string& text, size_t* i) {
    const auto b = static_cast<unsigned char>(text[*i]);
    int extra = 0;
    long cp = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        // A continuation byte (80h to BFh) in first place ends up here too.
        return -1;
    }
    ++*i;
    for (int k = 0; k < extra; ++k, ++*i) {
        if (*i >= text.size() || (static_cast<unsigned char>(text[*i]) & 0xC0) != 0x80) return -1;
        // Each further byte adds six bits: "é" is C3 A9, so 03h shifted by six is C0h, and with
        // 29h it makes E9h.
        cp = (cp << 6) | (static_cast<unsigned char>(text[*i]) & 0x3F);
    }
    return cp;
}

}  // namespace

bool src_split(const std::string& text, std::vector<src_line>* lines, std::string* error) {
    lines->clear();
    int number = 0;
    size_t start = 0;
    // With <= a text ending in a newline gets one last empty line, which is dropped below; the
    // break at text.size() ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank and comment lines count as well, so messages give the line an editor shows.
        ++number;
        src_line parsed{number, {}};
        size_t i = 0;
        auto fail = [&](const std::string& message) {
            *error = std::to_string(number) + ": " + message;
            return false;
        };
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                src_token token{true, {}};
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    if (line[i] == '\\') {
                        if (i + 1 >= line.size()) return fail("a backslash ends the line");
                        const char e = line[i + 1];
                        if (e == '"' || e == '\\') {
                            token.text += e;
                            i += 2;
                        } else if (e == 'x' && i + 3 < line.size() && hex_digit(line[i + 2]) >= 0 &&
                                   hex_digit(line[i + 3]) >= 0) {
                            token.text += static_cast<char>(hex_digit(line[i + 2]) * 16 + hex_digit(line[i + 3]));
                            i += 4;
                        } else {
                            return fail("unknown escape \\" + std::string(1, e) + " (use \\\" \\\\ or \\xHH)");
                        }
                        continue;
                    }
                    const long cp = utf8_next(line, &i);
                    if (cp < 0) return fail("the line is not UTF-8");
                    const int ch = cp < 0x80 ? static_cast<int>(cp) : cp437_from_unicode(static_cast<uint32_t>(cp));
                    if (ch < 0) return fail("a character the PC character set lacks");
                    token.text += static_cast<char>(ch);
                }
                // Strings can't span lines, because the line was cut at its newline before the
                // scan.
                if (!closed) return fail("a string is not closed");
                parsed.tokens.push_back(std::move(token));
            } else if (is_word_char(c)) {
                src_token token{false, {}};
                while (i < line.size() && is_word_char(line[i])) token.text += line[i++];
                parsed.tokens.push_back(std::move(token));
            } else {
                return fail(std::string("unexpected character '") + c + "'");
            }
        }
        // Callers rely on this: a line they receive has at least one token, so tokens[0] needs no
        // test.
        if (!parsed.tokens.empty()) lines->push_back(std::move(parsed));
        if (end == text.size()) break;
        start = end + 1;
    }
    return true;
}

bool src_decimal(const src_token& token, long low, long high, long* value) {
    if (token.quoted || token.text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(token.text.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12x" and "1.5" fail on *end while "+5"
    // passes as 5. An overlong number is clamped to the limits of long and then fails the range.
    if (*end != 0 || v < low || v > high) return false;
    *value = v;
    return true;
}

bool src_hex_byte(const src_token& token, uint8_t* value) {
    // Both digits are required: "07" is a byte, "7" is not.
    if (token.quoted || token.text.size() != 2) return false;
    const int hi = hex_digit(token.text[0]), lo = hex_digit(token.text[1]);
    if (hi < 0 || lo < 0) return false;
    *value = static_cast<uint8_t>(hi * 16 + lo);
    return true;
}

std::string src_hex(uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[value >> 4], digits[value & 15]};
}

std::string src_quote(const std::string& bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        const auto c = static_cast<uint8_t>(ch);
        // These two would end the string or start an escape when read back.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F || c == 0xFF) {
            // Control characters and the invisible FFh stay visible as escapes.
            out += "\\x" + src_hex(c);
        } else if (c < 0x80) {
            out += ch;
        } else {
            cp437_append_utf8(c, &out);
        }
    }
    return out + "\"";
}
