// The library's 2048-byte buffered reader over DOS file handles, for the
// files read a few bytes at a time (screen files, menu files). One reader
// per program: switch it on for a file, read, switch it off.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t RD_BUFFER_SIZE = 2048;
constexpr int16_t RD_EMPTY = 0;   // rd_position: the buffer must be filled
constexpr int16_t RD_OFF = -1;    // rd_position: reads go straight to the file

extern uint8_t rd_buffer[RD_BUFFER_SIZE];
extern uint16_t rd_count;      // bytes in the buffer
extern int16_t rd_position;    // next byte in it, from 1; RD_EMPTY or RD_OFF
extern uint16_t rd_fill_result;  // DOS result of the last fill (0 = good)

void rd_switch_on();   // rd_position = RD_EMPTY
void rd_switch_off();  // rd_position = RD_OFF

// Reads up to n bytes through the buffer (straight from the file when the
// reader is off); returns how many were delivered, fewer only at the end of
// the file or after a failed read.
size_t rd_read(int16_t handle, void* destination, size_t n);
// True when the file is at its end and, with the reader on, the buffer is
// used up.
bool rd_at_end(int16_t handle);
// The logical read position: the file's, less the bytes still unread in
// the buffer.
int64_t rd_tell(int16_t handle);
