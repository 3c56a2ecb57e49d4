/*
 * Lets the operator mark files and answer the purge question in a window the caller has opened.
 * fix_cells maps the 0-based cells on the screen to the set's 1-based file numbers, and drawing
 * and key handling both go through that map. fix_choose_files resets the choice, draws the grid
 * and hands over to fix_choose_keys, which changes the caller's fix_choice in place until Esc or
 * F10. The cell index there is the cursor's sole position, so the old marks must be erased before
 * it changes.
 */
#include "apps/recovery/common/file_choice.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "base/windows.h"

void (*fix_grid_help)() = nullptr;

namespace {

constexpr int CELL_WIDTH = 12;
constexpr int CELL_STEP = 13;
constexpr int CELLS_PER_ROW = 4;
constexpr int ANSWER_COLUMN = 68;
constexpr int ANSWER_ROW = 21;

// Cells run four to a row, 13 columns and 2 rows apart: cell 5 gives column offset 13 and row 14.
int cell_column(int cell) { return CELL_STEP * (cell % CELLS_PER_ROW); }
int cell_row(int cell) { return 12 + 2 * (cell / CELLS_PER_ROW); }

void put(uint8_t character, uint8_t attribute, int column, int row, win_record* window) {
    const char text[2] = {static_cast<char>(character), '\0'};
    win_write(text, attribute, column, row, window);
}

// The four marks around a cell: above, left, right, below.
void marks(int cell, const uint8_t characters[4], uint8_t attribute, win_record* window) {
    // A name fills columns 23 to 34 of its cell, so the side marks stand at 22 and 35. Cell 0's
    // right mark and cell 1's left mark share column 35, since 22 + 13 = 35.
    const int x = cell_column(cell), y = cell_row(cell);
    put(characters[0], attribute, 28 + x, y - 1, window);
    put(characters[1], attribute, 22 + x, y, window);
    put(characters[2], attribute, 35 + x, y, window);
    put(characters[3], attribute, 28 + x, y + 1, window);
}

void draw_cell(const fix_set& set, const fix_choice& choice, int cell, win_record* window) {
    int files[FIX_FILE_COUNT];
    // Entries of files from the count on are not set, so a cell outside the grid must leave before
    // the lookup.
    if (cell >= fix_cells(set, files)) return;
    std::string name = rpt_file_names[set.report_file[files[cell]]][0];
    name.resize(CELL_WIDTH, ' ');
    const uint8_t attribute = choice.selected[files[cell]] ? FIX_CELL_SELECTED : FIX_CELL_PLAIN;
    win_write(name.c_str(), attribute, 23 + cell_column(cell), cell_row(cell), window);
}

void show_answer(const fix_choice& choice, win_record* window) {
    put(static_cast<uint8_t>(choice.purge), 0, ANSWER_COLUMN, ANSWER_ROW, window);
}

}  // namespace

// For the patient set, with files 1 and 2 selectable out of 4, files becomes {1, 2} and the count
// is 2.
int fix_cells(const fix_set& set, int files[FIX_FILE_COUNT]) {
    int count = 0;
    for (int f = 1; f <= set.file_count && f <= FIX_FILE_COUNT; ++f) {
        if (set.selectable[f]) files[count++] = f;
    }
    return count;
}

void fix_draw_grid(const fix_set& set, const fix_choice& choice, win_record* window) {
    int files[FIX_FILE_COUNT];
    const int count = fix_cells(set, files);
    for (int cell = 0; cell < count; ++cell) draw_cell(set, choice, cell, window);
    show_answer(choice, window);
}

void fix_draw_cursor(int cell, win_record* window) {
    static const uint8_t arrows[4] = {31, 16, 17, 30};
    marks(cell, arrows, FIX_CURSOR_ATTR, window);
}

void fix_erase_cursor(int cell, win_record* window) {
    // Line characters go back where the arrows stood, so the frame around the cell is whole again.
    static const uint8_t lines[4] = {196, 179, 179, 196};
    marks(cell, lines, FIX_CELL_PLAIN, window);
}

uint8_t fix_choose_keys(const fix_set& set, fix_choice& choice, win_record* window) {
    int files[FIX_FILE_COUNT];
    const int count = fix_cells(set, files);
    for (;;) {
        fix_draw_cursor(choice.cell, window);
        const uint8_t key = static_cast<uint8_t>(std::toupper(kbd_read_hook()));
        if (key == KEY_ESC || key == KEY_F10) return key;
        if (key == KEY_F1 && fix_grid_help != nullptr) fix_grid_help();
        if (key == 'S' && choice.cell < count) {
            uint8_t& flag = choice.selected[files[choice.cell]];
            flag = flag ? 0 : 1;
            draw_cell(set, choice, choice.cell, window);
        } else if (key == 'Y' || key == 'N') {
            choice.purge = static_cast<char>(key);
            show_answer(choice, window);
        } else if ((key == KEY_LEFT && choice.cell > 0) || (key == KEY_RIGHT && choice.cell + 1 < count)) {
            fix_erase_cursor(choice.cell, window);
            choice.cell += key == KEY_LEFT ? -1 : 1;
        } else if ((key == KEY_UP && choice.cell >= CELLS_PER_ROW) ||
                   (key == KEY_DOWN && choice.cell + CELLS_PER_ROW < count)) {
            // Down needs a cell straight below: with 6 cells, cell 1 moves to 5, while cell 2
            // stays because 2 + 4 is not below 6.
            fix_erase_cursor(choice.cell, window);
            choice.cell += key == KEY_UP ? -CELLS_PER_ROW : CELLS_PER_ROW;
        }
    }
}

uint8_t fix_choose_files(const fix_set& set, fix_choice& choice, win_record* window) {
    choice = fix_choice{};
    // Files past the set's file_count are cleared, so no later loop over the flags finds one the
    // set lacks.
    for (int f = 1; f <= FIX_FILE_COUNT; ++f) choice.selected[f] = f <= set.file_count ? set.selectable[f] : 0;
    fix_draw_grid(set, choice, window);
    return fix_choose_keys(set, choice, window);
}
