// The character picker: a 65 x 13 table of box-drawing, block and special
// characters, from which the field editor inserts one (Alt+F1 in a field).
#pragma once

#include <cstdint>

constexpr int PICK_COLUMNS = 65;
constexpr int PICK_ROWS = 13;
constexpr uint8_t PICK_ATTRIBUTE = 31;
constexpr uint8_t PICK_HIGHLIGHT = 0xF0;

// The table: PICK_ROWS NUL-ended rows of PICK_COLUMNS characters.
struct pick_table {
    char rows[PICK_ROWS][PICK_COLUMNS + 1];
};

// The cell of the last choice (1-based); lib start-up sets 8, 1.
extern uint8_t pick_last_column;
extern uint8_t pick_last_row;

// The whole table: rows 1 to 8 fixed, rows 9 to 13 the codes 1 to 32,
// 128 to 254 and 127 at every other column.
void pick_fill_table(pick_table* table);
// The character at column, row (1-based).
uint8_t pick_cell(const pick_table& table, int column, int row);
// Moves the cell by one arrow key (Up 200, Down 208, Left 203, Right 205)
// past blank cells; a move that would end on a blank cell at the table's
// edge is undone. Other keys leave the cell.
void pick_move(const pick_table& table, uint8_t key, int* column, int* row);

// The picker; the library's start-up installs it as the field editor's
// Alt+F1 routine (fld_character_picker = fld_pick_character). Returns 1 with *key set to the chosen character (Enter), or
// to the key that ended it (a typed character 32 to 126, or F2 = 188),
// which the field editor then takes as typed; 0 after Esc. The middle
// argument is not used.
int fld_pick_character(uint8_t* key, uint16_t unused, uint8_t help_colour);
// The same with the window's colour: its fill and border and the cells put
// back after the highlight (fld_pick_character uses PICK_ATTRIBUTE).
int pick_character_coloured(uint8_t* key, uint8_t colour, uint8_t help_colour);
