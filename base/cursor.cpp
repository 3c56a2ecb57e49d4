/*
 * Reads the cursor found at start-up, derives the other shapes from it and sets it back at exit.
 * cur_control is the one path to the BIOS cursor calls, and cur_init must run before the derived
 * shapes are of use.
 */
#include "base/cursor.h"

#include <cstdlib>

#include "platform/video.h"

cur_record cur_shape_start{};
cur_record cur_shape_normal{};
cur_record cur_shape_block{};
cur_record cur_shape_hidden{};
uint8_t cur_insert_mode = 0;

namespace {
bool g_cur_ready = false;
}

void vid_bios_state(int function, vid_state_record* record) {
    if (function == 0) {
        bios_set_video_mode(record->mode);
    } else if (function == 15) {
        record->mode = bios_video_mode();
        record->columns = static_cast<uint8_t>(bios_screen_columns());
        record->page = 0;
    }
}

void cur_control(int operation, cur_record* record) {
    // There is one display page; reading the state first keeps the order
    // of the BIOS calls.
    vid_state_record state{};
    vid_bios_state(15, &state);
    switch (operation) {
    case CUR_SET_SHAPE:
        bios_set_cursor_shape(record->start_line, record->end_line);
        break;
    case CUR_MOVE:
        // Records count rows and columns from 1 and the BIOS from 0, so one is taken off here and
        // added again in CUR_READ.
        bios_set_cursor_position(static_cast<uint8_t>(record->row - 1),
                                 static_cast<uint8_t>(record->column - 1));
        break;
    case CUR_READ: {
        uint8_t row = 0;
        uint8_t column = 0;
        bios_cursor_shape(&record->start_line, &record->end_line);
        bios_cursor_position(&row, &column);
        record->row = static_cast<uint8_t>(row + 1);
        record->column = static_cast<uint8_t>(column + 1);
        break;
    }
    default:
        break;
    }
}

void cur_toggle_insert(cur_record* record) {
    cur_insert_mode = cur_insert_mode ? 0 : 1;
    const cur_record& shape = cur_insert_mode ? cur_shape_block : cur_shape_normal;
    // Only the shape is written; the record's row and column stay as they were.
    record->start_line = shape.start_line;
    record->end_line = shape.end_line;
    cur_control(CUR_SET_SHAPE, record);
}

void cur_init() {
    if (g_cur_ready) {
        return;
    }
    // The flag keeps a second call from registering the exit handler twice or taking a changed
    // cursor for the start-up one.
    g_cur_ready = true;
    cur_read_start_shapes();
    std::atexit(cur_restore_exit);
}

void cur_read_start_shapes() {
    cur_insert_mode = 0;
    cur_control(CUR_READ, &cur_shape_start);
    cur_shape_normal = cur_shape_start;
    cur_shape_block = cur_shape_start;
    cur_shape_block.start_line = 0;
    cur_shape_hidden = cur_shape_start;
    // A start line of 6 becomes 0x36, while the end line is kept.
    cur_shape_hidden.start_line = static_cast<uint8_t>(cur_shape_hidden.start_line | 0x30);
}

void cur_restore_exit() {
    // Works on a copy because cur_control takes a record it may write to.
    cur_record shape = cur_shape_start;
    cur_control(CUR_SET_SHAPE, &shape);
}
