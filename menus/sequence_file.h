// The sequence-number file: increasing numbers handed out to several
// stations through one shared file. The file holds exactly one 8-byte IEEE
// double, little-endian: the last number handed out.
//
// A station opens the file read/write with all sharing denied, so while it
// reads and rewrites the number every other station is refused; a refused
// station waits a little and tries again, for a bounded time.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SEQ_RETRY_SLEEP_MS = 10;  // pause between two tries
constexpr int SEQ_RETRY_TOTAL_MS = 5000; // longest wait for another station
constexpr size_t SEQ_NAME_PROGRAM_CHARS = 5;  // of the program name in the file name
constexpr char SEQ_FAILED_TEXT[] = "No Sequence Number From ";
constexpr size_t SEQ_REPORT_WIDTH = 76;  // characters of the alert

// The next number from the file at path (a DOS-form path), created when
// missing: the stored number + 1, or start when the file is new or holds
// no whole number. Returns 0 with *number set, or the DOS error code when
// no number could be drawn (the file read-only or not allowed, its
// directory missing, the disk full, or another station holding it longer
// than SEQ_RETRY_TOTAL_MS); then the failure has been shown through
// seq_report_hook and *number is unchanged.
uint16_t seq_next_number(const char* path, double start, double* number);

// Shows a failure to draw a number (DOS error code, path): by default an
// alert "No Sequence Number From <file> - DOS Error No. ..", until a key.
extern void (*seq_report_hook)(uint16_t error, const char* path);

// The name of a program's sequence-number file for one index of one file:
// "~", the first five characters of the program name, the file number and
// the index number in decimal ("~KINRE11" for file 1, index 1 of KINREC).
// The file lies in the current directory. out: size bytes.
void seq_file_name(char* out, size_t size, const char* program, int file, int index);
