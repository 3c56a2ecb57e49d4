// The video state, the attribute tables and the write primitives. Nothing
// here talks to the BIOS; video_setup.cpp reads the console and fills the
// state.
#include "base/video.h"

#include <cctype>
#include <cstring>

uint8_t* vid_screen = nullptr;
size_t vid_screen_bytes = 0;
uint8_t vid_mode_at_start = 3;
int vid_columns = VID_MAX_COLUMNS;
int vid_rows = 25;
uint8_t vid_attr_at_start = 7;
uint8_t vid_snow = 0;
uint8_t vid_lcd = 0;
uint8_t vid_background_char = ' ';

namespace {

constexpr std::array<uint8_t, 256> make_colour_table() {
    std::array<uint8_t, 256> table{};
    for (int a = 0; a < 256; ++a) table[a] = static_cast<uint8_t>(a);
    return table;
}

// A monochrome screen shows only normal, bright, reverse and blank cells:
// every colour pair maps onto one of those, keeping the blink bit.
constexpr uint8_t mono_attribute(int a) {
    if (a == 0) return 0;
    const int blink = a & 0x80;
    const int back = (a >> 4) & 7;
    const int fore = a & 15;
    int result;
    if (back == 7)
        result = fore == 7 ? 0x77 : 0x70;
    else if (fore == back)
        result = 0x08;
    else if (fore == 0)
        result = 0x70;
    else if (fore <= 7)
        result = 0x07;
    else
        result = 0x0F;
    return static_cast<uint8_t>(result | blink);
}

constexpr std::array<uint8_t, 256> make_mono_table() {
    std::array<uint8_t, 256> table{};
    for (int a = 0; a < 256; ++a) table[a] = mono_attribute(a);
    return table;
}

// Stores one cell at p: character and attribute, each kept when 0, the
// attribute translated for screen memory.
inline void store(uint8_t* p, uint8_t character, uint8_t attribute, bool screen) {
    if (character != 0) p[0] = character;
    if (attribute != 0) p[1] = screen ? vid_attr_table[attribute] : attribute;
}

// Byte offset of (column, row) in an area of the given line width; negative
// when the position lies before the area.
inline long cell_offset(int column, int row, int line_width) {
    return ((static_cast<long>(row) - 1) * line_width + (column - 1)) * 2;
}

}  // namespace

const std::array<uint8_t, 256> vid_colour_table = make_colour_table();
const std::array<uint8_t, 256> vid_mono_table = make_mono_table();

const uint8_t* vid_attr_table = vid_colour_table.data();

void vid_setup_state(uint8_t mode, int columns, int rows, uint8_t* screen, uint8_t lcd) {
    // The image and the windows are sized for at most 80 x 50; screen
    // memory is 80 columns wide on every mode this suite runs in.
    if (columns < 1 || columns > VID_MAX_COLUMNS) columns = VID_MAX_COLUMNS;
    if (rows < 1) rows = 1;
    if (rows > VID_MAX_ROWS) rows = VID_MAX_ROWS;
    vid_mode_at_start = mode;
    vid_columns = columns;
    vid_rows = rows;
    vid_screen = screen;
    vid_screen_bytes = static_cast<size_t>(columns) * static_cast<size_t>(rows) * 2;
    vid_lcd = lcd;
    const bool mono = mode == 0 || mode == 2 || mode == 7 || lcd != 0;
    vid_attr_table = mono ? vid_mono_table.data() : vid_colour_table.data();
}

bool vid_is_screen(const uint8_t* where) {
    if (vid_screen == nullptr) return false;
    // Compared as addresses: a buffer elsewhere is simply not screen memory.
    const auto p = reinterpret_cast<uintptr_t>(where);
    const auto start = reinterpret_cast<uintptr_t>(vid_screen);
    return p >= start && p < start + vid_screen_bytes;
}

uint8_t vid_stored_attr(uint8_t attribute, const uint8_t* destination) {
    return vid_is_screen(destination) ? vid_attr_table[attribute] : attribute;
}

void vid_retrace_wait() {
    // A terminal shows no snow: the wait has nothing to watch. The switch is
    // still honoured as a setting (vid_snow), so that the display-attribute
    // file keeps its meaning.
}

void vid_put_cell(uint16_t cell, uint8_t* destination) {
    if (vid_snow && vid_is_screen(destination)) vid_retrace_wait();
    const auto character = static_cast<uint8_t>(cell & 0xFF);
    const auto attribute = static_cast<uint8_t>(cell >> 8);
    if (character != 0) destination[0] = character;
    if (attribute != 0) destination[1] = attribute;
}

void vid_copy_run(size_t count, const uint8_t* source, uint8_t* destination) {
    if (vid_snow && vid_is_screen(destination)) vid_retrace_wait();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = source + 2 * i;
        uint8_t* d = destination + 2 * i;
        if (s[0] != 0) d[0] = s[0];
        if (s[1] != 0) d[1] = s[1];
    }
}

void vid_put_rect(int column, int row, int width, int height, int skip, uint8_t* destination,
                  const uint8_t* source) {
    const int stride = width + skip;
    // Cut to the area, moving the source along with the cut.
    if (column < 1) {
        source += 2 * (1 - column);
        width -= 1 - column;
        column = 1;
    }
    if (row < 1) {
        source += 2 * static_cast<long>(1 - row) * stride;
        height -= 1 - row;
        row = 1;
    }
    if (column + width - 1 > vid_columns) width = vid_columns - column + 1;
    if (row + height - 1 > vid_rows) height = vid_rows - row + 1;
    if (width <= 0 || height <= 0) return;

    const bool screen = vid_is_screen(destination);
    for (int r = 0; r < height; ++r) {
        uint8_t* d = destination + cell_offset(column, row + r, vid_columns);
        const uint8_t* s = source + 2 * static_cast<long>(r) * stride;
        if (screen) {
            if (vid_snow) vid_retrace_wait();
            for (int c = 0; c < width; ++c) {
                d[2 * c] = s[2 * c];
                d[2 * c + 1] = vid_attr_table[s[2 * c + 1]];
            }
        } else {
            std::memmove(d, s, 2 * static_cast<size_t>(width));
        }
    }
}

void vid_put_run(int column, int row, int count, int direction, uint8_t* destination,
                 const uint8_t* source) {
    const long start = cell_offset(column, row, vid_columns);
    if (start < 0 || column < 1 || column > vid_columns) return;
    const long step = direction == VID_ACROSS ? 2 : 2L * vid_columns;
    const long end = 2L * vid_columns * vid_rows;
    const bool screen = vid_is_screen(destination);
    if (screen && vid_snow) vid_retrace_wait();
    for (long offset = start; count > 0 && offset < end; --count, offset += step) {
        destination[offset] = source[offset];
        destination[offset + 1] = screen ? vid_attr_table[source[offset + 1]] : source[offset + 1];
    }
}

void vid_fill_cells(size_t count, uint8_t character, uint8_t attribute, uint8_t* destination) {
    for (size_t i = 0; i < count; ++i) {
        destination[2 * i] = character;
        destination[2 * i + 1] = attribute;
    }
}

namespace {

// Walks coded text of length bytes cell by cell: put(character,
// attribute) is called for every cell the text writes and returns false to
// stop. The one reading of the codes, shared by the writers and by the
// length. With zero_attr FFh 00h a is an attribute code like FFh 02h a
// (a counted text may hold 0 bytes; a NUL-ended one cannot).
template <typename Put>
void walk_coded_text(const uint8_t* text, size_t length, bool zero_attr, uint8_t attribute, Put put) {
    for (size_t i = 0; i < length;) {
        if (text[i] != VID_CODE) {
            if (!put(text[i], attribute)) return;
            ++i;
            continue;
        }
        // A code needs three more bytes before the end of the text.
        if (i + 3 >= length) return;
        if (text[i + 1] == VID_CODE_ATTR || (zero_attr && text[i + 1] == 0)) {
            attribute = text[i + 2];
            i += 3;
        } else if (text[i + 1] == VID_CODE_REPEAT) {
            for (int n = text[i + 2]; n > 0; --n)
                if (!put(text[i + 3], attribute)) return;
            i += 4;
        } else {
            if (!put(text[i + 1], attribute)) return;
            i += 2;
        }
    }
}

size_t text_length(const uint8_t* text) {
    return text == nullptr ? 0 : std::strlen(reinterpret_cast<const char*>(text));
}

}  // namespace

size_t vid_put_coded_text(int column, int row, uint8_t attribute, int direction, int line_width,
                          size_t limit, uint8_t* destination, const uint8_t* text) {
    return vid_put_coded_run(column, row, attribute, direction, line_width, limit, destination, text,
                             text_length(text), false);
}

size_t vid_put_coded_run(int column, int row, uint8_t attribute, int direction, int line_width,
                         size_t limit, uint8_t* destination, const uint8_t* text, size_t length,
                         bool zero_attr) {
    long offset = cell_offset(column, row, line_width);
    if (offset < 0 || column < 1 || text == nullptr) return 0;
    const long step = direction == VID_ACROSS ? 2 : 2L * line_width;
    const bool screen = vid_is_screen(destination);
    size_t cells = 0;
    walk_coded_text(text, length, zero_attr, attribute, [&](uint8_t character, uint8_t attr) {
        if (static_cast<size_t>(offset) >= limit) return false;
        if (screen && vid_snow) vid_retrace_wait();
        store(destination + offset, character, attr, screen);
        offset += step;
        ++cells;
        return true;
    });
    return cells;
}

size_t vid_coded_cells(const uint8_t* text) { return vid_coded_run_cells(text, text_length(text), false); }

size_t vid_coded_run_cells(const uint8_t* text, size_t length, bool zero_attr) {
    size_t cells = 0;
    if (text != nullptr)
        walk_coded_text(text, length, zero_attr, 0, [&](uint8_t, uint8_t) {
            ++cells;
            return true;
        });
    return cells;
}

size_t vid_put_attr_run(int column, int row, uint8_t attribute, int direction, int line_width,
                        size_t limit, uint8_t* destination, size_t count) {
    long offset = cell_offset(column, row, line_width);
    if (offset < 0 || column < 1) return 0;
    const long step = direction == VID_ACROSS ? 2 : 2L * line_width;
    const bool screen = vid_is_screen(destination);
    size_t cells = 0;
    for (; cells < count && static_cast<size_t>(offset) < limit; ++cells, offset += step) {
        if (screen && vid_snow) vid_retrace_wait();
        store(destination + offset, 0, attribute, screen);
    }
    return cells;
}

void vid_parse_switches(int argc, const char* const* argv) {
    vid_snow = 0;
    auto same = [](const char* a, const char* b) {
        for (; *a != 0 && *b != 0; ++a, ++b)
            if (std::toupper(static_cast<unsigned char>(*a)) != *b) return false;
        return *a == 0 && *b == 0;
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr || (arg[0] != '-' && arg[0] != '/')) continue;
        if (same(arg + 1, "LCD")) vid_lcd = 1;
        if (same(arg + 1, "CS")) vid_snow = 1;
    }
}
