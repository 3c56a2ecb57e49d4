// The text cursor: its shape at start-up, the normal, block (insert mode)
// and hidden shapes derived from it, and the BIOS video state.
#pragma once

#include <cstdint>

// A cursor record: shape (start and end scan lines), then row and column
// counted from 1. The shape word is the first two bytes.
struct cur_record {
    uint8_t start_line;
    uint8_t end_line;
    uint8_t row;
    uint8_t column;
};

// The BIOS video record of vid_bios_state: mode, columns, active page.
struct vid_state_record {
    uint8_t mode;
    uint8_t columns;
    uint8_t page;
};

constexpr int CUR_SET_SHAPE = 1;
constexpr int CUR_MOVE = 2;
constexpr int CUR_READ = 3;

extern cur_record cur_shape_start;
extern cur_record cur_shape_normal;
extern cur_record cur_shape_block;
extern cur_record cur_shape_hidden;
extern uint8_t cur_insert_mode;

// BIOS video service: 0 sets the mode in the record's first byte; 15 fills
// the record with mode, columns and active page; other values do nothing.
void vid_bios_state(int function, vid_state_record* record);

// 1: shape from the record; 2: moves to the record's column and row;
// 3: reads shape and position into the record (row and column from 1).
void cur_control(int operation, cur_record* record);

// Flips insert mode and sets the block (insert) or normal shape, which is
// also written into the record.
void cur_toggle_insert(cur_record* record);

// Once: reads the start-up cursor, derives the shapes, registers the exit
// handler.
void cur_init();
// The steps of cur_init without the once-flag and the exit handler: insert
// mode off, the start-up cursor read, the three shapes derived.
void cur_read_start_shapes();

// Exit handler: sets the start-up shape back.
void cur_restore_exit();
