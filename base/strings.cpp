/*
 * Builds, edits, searches and compares NUL-ended texts in buffers the caller owns. Nothing here
 * allocates or learns a destination's size, so the caller must leave room for the result and its
 * NUL; only padding, centring and list joining apply STR_MAX. Most edits measure the text first
 * and then shift bytes with memmove, which tolerates overlapping source and destination. Apart
 * from these, a one-time start-up prepares the keyboard and the exit keys.
 */
#include "base/strings.h"

#include <cstring>

#include "base/keyboard.h"

char_set fld_exit_keys{};

namespace {

bool g_str_ready = false;

size_t length_of(const char* text) {
    return std::strlen(text);
}

// A text cut to the work area's limit.
size_t limited(size_t n) {
    return n > static_cast<size_t>(STR_MAX) ? static_cast<size_t>(STR_MAX) : n;
}

} // namespace

int str_accept_any(const char*) {
    return 1;
}

void str_no_help() {}

// Only capitals pass: "y" gives 0, and so does an empty text, whose first character is the NUL.
int str_check_yes_no(const char* text) {
    return (text[0] == 'Y' || text[0] == 'N') ? 1 : 0;
}

void str_init() {
    if (g_str_ready) {
        return;
    }
    // Set before the work, so a repeated call adds nothing, even one made while the start-up is
    // still running.
    g_str_ready = true;
    kbd_init();
    set_add_list(&fld_exit_keys, {KEY_CTRL_ENTER, KEY_TAB, KEY_SHIFT_TAB});
}

// Writes count + 1 bytes; count is not held to STR_MAX.
char* str_fill(char* dst, uint16_t count, char c) {
    std::memset(dst, c, count);
    dst[count] = '\0';
    return dst;
}

// Flips every bit, so 'A' (0x41) becomes 0xBE and a second pass restores it. A 0xFF byte becomes a
// NUL, which ends the text for later readers.
char* str_complement(char* dst, const char* src) {
    const size_t n = length_of(src);
    for (size_t i = 0; i < n; ++i) {
        dst[i] = static_cast<char>(~static_cast<uint8_t>(src[i]));
    }
    dst[n] = '\0';
    return dst;
}

char* str_remove_blanks(char* dst, const char* src) {
    size_t out = 0;
    for (size_t i = 0; src[i] != '\0'; ++i) {
        if (src[i] != ' ') {
            // out never gets ahead of i, so working in place overwrites only characters already
            // read.
            dst[out++] = src[i];
        }
    }
    dst[out] = '\0';
    return dst;
}

char* str_trim_right(char* dst, const char* src) {
    size_t n = length_of(src);
    while (n > 0 && src[n - 1] == ' ') {
        --n;
    }
    std::memmove(dst, src, n);
    dst[n] = '\0';
    return dst;
}

char* str_trim_left(char* dst, const char* src) {
    size_t start = 0;
    while (src[start] == ' ') {
        ++start;
    }
    const size_t n = length_of(src + start);
    std::memmove(dst, src + start, n + 1);
    return dst;
}

namespace {

// src placed in width blanks with `left` of the blanks before it (given the
// number of blanks); a src as long as the width (or the work area) or
// longer is copied unchanged.
char* place_in_width(char* dst, const char* src, int width, size_t (*left)(size_t blanks)) {
    const size_t n = length_of(src);
    // A width of 0 or less counts as 0, so src is copied unchanged; one above 255 counts as 255.
    const size_t w = width <= 0 ? 0 : limited(static_cast<size_t>(width));
    if (n >= w) {
        std::memmove(dst, src, n + 1);
        return dst;
    }
    const size_t blanks = w - n;
    const size_t before = left(blanks);
    // The text moves before the blanks are written; with dst equal to src, filling first would
    // overwrite its start.
    std::memmove(dst + before, src, n);
    std::memset(dst, ' ', before);
    std::memset(dst + before + n, ' ', blanks - before);
    dst[w] = '\0';
    return dst;
}

} // namespace

char* str_pad(char* dst, const char* src, int width, int left_justify) {
    if (left_justify) {
        return place_in_width(dst, src, width, [](size_t) -> size_t { return 0; });
    }
    return place_in_width(dst, src, width, [](size_t blanks) { return blanks; });
}

// "ab" in width 5 has 3 blanks: (3 + 1) / 2 puts 2 before it and 1 after.
char* str_centre(char* dst, const char* src, int width) {
    // An odd blank goes to the left side.
    return place_in_width(dst, src, width, [](size_t blanks) { return (blanks + 1) / 2; });
}

// An empty text counts as blank.
int str_is_blank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ') return 0;
    }
    return 1;
}

int str_has_no_blank(const char* text) {
    return std::strchr(text, ' ') == nullptr ? 1 : 0;
}

// " 5" with '-' becomes " -5". In a text of blanks only, c lands after the last one. The buffer
// needs a spare byte.
char* str_shift_in(char c, char* text) {
    size_t at = 0;
    while (text[at] == ' ') {
        ++at;
    }
    const size_t n = length_of(text);
    std::memmove(text + at + 1, text + at, n - at + 1);
    text[at] = c;
    return text;
}

char* str_copy_part(char* dst, const char* src, int start, int count) {
    const size_t n = length_of(src);
    // A count of 0 or less gives an empty text here, whereas str_copy_from then takes the rest.
    if (start < 0 || count <= 0 || static_cast<size_t>(start) >= n) {
        dst[0] = '\0';
        return dst;
    }
    size_t take = n - static_cast<size_t>(start);
    if (static_cast<size_t>(count) < take) take = static_cast<size_t>(count);
    std::memmove(dst, src + start, take);
    dst[take] = '\0';
    return dst;
}

char* str_concat_list(char* dst, std::initializer_list<const char*> texts) {
    // Joined apart from dst, so dst may itself be one of the texts.
    char work[STR_MAX + 1];
    size_t n = 0;
    for (const char* t : texts) {
        if (t == nullptr) break;
        for (; *t != '\0' && n < static_cast<size_t>(STR_MAX); ++t) {
            work[n++] = *t;
        }
    }
    work[n] = '\0';
    std::memcpy(dst, work, n + 1);
    return dst;
}

char* str_delete(char* text, int position, int count) {
    const size_t n = length_of(text);
    if (count <= 0 || position < 0 || static_cast<size_t>(position) >= n) {
        return text;
    }
    // "abcdef" at position 4 with count 9 removes just 2; the move then brings down only the NUL.
    size_t remove = n - static_cast<size_t>(position);
    if (static_cast<size_t>(count) < remove) remove = static_cast<size_t>(count);
    std::memmove(text + position, text + position + remove, n - position - remove + 1);
    return text;
}

char* str_insert(const char* sub, char* text, int position) {
    const size_t m = length_of(sub);
    if (m == 0) {
        return text;
    }
    const size_t n = length_of(text);
    const size_t at = (position < 0) ? 0 : (static_cast<size_t>(position) > n ? n : static_cast<size_t>(position));
    // Opens a gap of m bytes, NUL included: "XY" into "abcd" at 1 moves "bcd" to 3. sub is read
    // afterwards, so it must not point into text.
    std::memmove(text + at + m, text + at, n - at + 1);
    std::memmove(text + at, sub, m);
    return text;
}

int str_find(const char* sub, const char* text) {
    const char* p = std::strstr(text, sub);
    return p == nullptr ? -1 : static_cast<int>(p - text);
}

int str_find_char(char c, const char* text) {
    // strchr would match the closing NUL and return the text's length.
    if (c == '\0') {
        return -1;
    }
    const char* p = std::strchr(text, c);
    return p == nullptr ? -1 : static_cast<int>(p - text);
}

char* str_of_char(char* dst, char c) {
    dst[0] = c;
    dst[1] = '\0';
    return dst;
}

char* str_append_char(char* text, char c) {
    const size_t n = length_of(text);
    text[n] = c;
    text[n + 1] = '\0';
    return text;
}

char* str_from_counted(char* buffer) {
    // Read as unsigned, so counts above 127 stay positive. The NUL takes the byte freed by
    // dropping the count, so count + 1 bytes are enough.
    const size_t n = static_cast<uint8_t>(buffer[0]);
    std::memmove(buffer, buffer + 1, n);
    buffer[n] = '\0';
    return buffer;
}

char* str_copy_from(char* dst, const char* src, int offset, int count) {
    const size_t n = length_of(src);
    if (offset < 0 || static_cast<size_t>(offset) >= n) {
        dst[0] = '\0';
        return dst;
    }
    size_t take = n - static_cast<size_t>(offset);
    if (count > 0 && static_cast<size_t>(count) < take) take = static_cast<size_t>(count);
    std::memmove(dst, src + offset, take);
    dst[take] = '\0';
    return dst;
}

// strcmp compares bytes as unsigned: "B" sorts before "a", characters above 127 follow ASCII, and
// "ab" is less than "abc".
int str_greater(const char* a, const char* b) {
    return std::strcmp(a, b) > 0 ? 1 : 0;
}

int str_less(const char* a, const char* b) {
    return std::strcmp(a, b) < 0 ? 1 : 0;
}

int str_not_less(const char* a, const char* b) {
    return std::strcmp(a, b) >= 0 ? 1 : 0;
}

int str_not_greater(const char* a, const char* b) {
    return std::strcmp(a, b) <= 0 ? 1 : 0;
}

int str_differs(const char* a, const char* b) {
    return std::strcmp(a, b) != 0 ? 1 : 0;
}
