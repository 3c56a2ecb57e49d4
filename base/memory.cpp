/*
 * Wraps the platform's DOS memory calls so that a failed allocation or a null release ends the
 * program instead of reaching the caller. Both failures take one path: the halt hook, keyboard
 * start-up, a box written straight into screen memory, one key, then std::exit through mem_halt.
 * The hook runs twice on that path, before the box and again in mem_halt.
 */
#include "base/memory.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "platform/dos_memory.h"
#include "platform/video.h"

namespace {

bool g_mem_ready = false;

constexpr uint8_t BOX_ATTRIBUTE = 112; // black on light grey
constexpr uint8_t NORMAL_ATTRIBUTE = 7;
constexpr int BOX_TOP_ROW = 10;        // rows 10, 11, 12 (from 1)
constexpr int MAX_TEXT = 76;

// PC box-drawing characters.
constexpr uint8_t TOP_LEFT = 218, TOP_RIGHT = 191, BOTTOM_LEFT = 192, BOTTOM_RIGHT = 217;
constexpr uint8_t HORIZONTAL = 196, VERTICAL = 179;

void clear_screen() {
    uint8_t* cells = bios_screen_memory();
    size_t n = bios_screen_bytes();
    for (size_t i = 0; i + 1 < n; i += 2) {
        cells[i] = ' ';
        cells[i + 1] = NORMAL_ATTRIBUTE;
    }
    bios_set_cursor_position(0, 0);
}

// Rows and columns count from 1 and a cell takes two bytes, so with 80 columns row 10, column 1
// starts at byte 9 * 80 * 2 = 1440. Positions off the screen are dropped, which lets the box code
// draw without checking the screen's height.
void put_cell(int row, int column, uint8_t ch, uint8_t attribute) {
    if (row < 1 || row > bios_screen_rows() || column < 1 || column > BIOS_COLUMNS) return;
    uint8_t* cell = bios_screen_memory() + ((row - 1) * BIOS_COLUMNS + (column - 1)) * 2;
    cell[0] = ch;
    cell[1] = attribute;
}

} // namespace

void mem_init() {
    if (g_mem_ready) return;
    // Set before kbd_init runs, so a call that came back here from the keyboard start-up would
    // return at once.
    g_mem_ready = true;
    kbd_init();
}

void* mem_alloc(uint16_t size) {
    void* block = dos_memory_alloc(size);
    if (block == nullptr) mem_fatal_box(MEM_NO_MEMORY_TEXT);
    return block;
}

void mem_free(void* block) {
    if (block == nullptr) mem_fatal_box(MEM_BAD_POINTER_TEXT);
    dos_memory_free(block);
}

uint16_t mem_largest_block(uint16_t size) {
    void* trial = dos_memory_alloc(size);
    if (trial != nullptr) {
        dos_memory_free(trial);
        return size;
    }
    // low is a size that could be had (0 at the start) and high one that could not. With 300 bytes
    // to be had and size 1000, the probes 500, 250, 375, 312 close in until low is 300 and high
    // 301. The sum needs 32 bits, as two 16-bit sizes can pass 65535.
    uint32_t low = 0, high = size;
    while (high - low > 1) {
        uint32_t mid = (low + high) / 2;
        trial = dos_memory_alloc(mid);
        if (trial != nullptr) {
            dos_memory_free(trial);
            low = mid;
        } else {
            high = mid;
        }
    }
    return static_cast<uint16_t>(low);
}

void (*mem_halt_hook)() = nullptr;

void mem_halt_prepare() {
    if (mem_halt_hook != nullptr) mem_halt_hook();
}

void mem_halt(int code) {
    mem_halt_prepare();
    std::exit(code);
}

void mem_fatal_box(const char* message) {
    mem_fatal_box_text((std::string(message) + " " + MEM_PRESS_KEY_TEXT).c_str(), nullptr);
}

void mem_fatal_box_text(const char* box_text, uint8_t (*read_key)()) {
    // Files are closed before the box waits for its key: whatever ends the
    // program from here on loses nothing.
    mem_halt_prepare();
    mem_init();
    clear_screen();
    std::string text = box_text;
    if (text.size() > MAX_TEXT) text.resize(MAX_TEXT);
    const int length = static_cast<int>(text.size());
    // Column (80 - L) / 2 from 1; a box of L + 4 cells that would pass
    // column 80 moves left to fit.
    int column = (BIOS_COLUMNS - length) / 2;
    // With 76 characters the column starts as 2 and the right edge would be 2 + 76 + 3 = 81, so
    // the box moves to column 1 and ends at 80.
    if (column + length + 3 > BIOS_COLUMNS) column = BIOS_COLUMNS - length - 3;
    if (column < 1) column = 1;
    bios_set_text_attribute(BOX_ATTRIBUTE);
    put_cell(BOX_TOP_ROW, column, TOP_LEFT, BOX_ATTRIBUTE);
    put_cell(BOX_TOP_ROW + 1, column, VERTICAL, BOX_ATTRIBUTE);
    put_cell(BOX_TOP_ROW + 2, column, BOTTOM_LEFT, BOX_ATTRIBUTE);
    for (int i = 0; i < length + 2; ++i) {
        put_cell(BOX_TOP_ROW, column + 1 + i, HORIZONTAL, BOX_ATTRIBUTE);
        put_cell(BOX_TOP_ROW + 2, column + 1 + i, HORIZONTAL, BOX_ATTRIBUTE);
        uint8_t ch = (i == 0 || i == length + 1) ? ' ' : static_cast<uint8_t>(text[static_cast<size_t>(i - 1)]);
        put_cell(BOX_TOP_ROW + 1, column + 1 + i, ch, BOX_ATTRIBUTE);
    }
    put_cell(BOX_TOP_ROW, column + length + 3, TOP_RIGHT, BOX_ATTRIBUTE);
    put_cell(BOX_TOP_ROW + 1, column + length + 3, VERTICAL, BOX_ATTRIBUTE);
    put_cell(BOX_TOP_ROW + 2, column + length + 3, BOTTOM_RIGHT, BOX_ATTRIBUTE);
    bios_set_text_attribute(NORMAL_ATTRIBUTE);
    if (read_key != nullptr) {
        read_key();
    } else {
        kbd_read_hook();
    }
    clear_screen();
    mem_halt(MEM_EXIT_FATAL);
}
