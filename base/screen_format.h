// The screen-file format: byte for byte, little-endian, every string
// counted.
//
//   header   lines needed (1 stands for 25), background character, background
//            attribute, then flag bytes each followed by its part until a
//            flag of 0: the first part is a window record (the set's
//            background window), the second four 3-byte placements (date,
//            clock, keyboard-lock indicator, data-file name: column, row,
//            option); later parts carry nothing.
//   windows  window records up to the end of the file: id, x (int16),
//            y (int16), width, height, fill attribute, border attribute,
//            shadow, 8 border characters, title position, title length
//            (0 to 40), 40 title bytes; then runs, each a flag (not 0),
//            attribute, column, row, length and that many bytes of coded
//            text, ended by a run flag of 0.
//
// Reading goes through a byte source, so that the loaders read files and
// the tools and tests read memory with the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/windows.h"

constexpr int SCR_HEAD_BYTES = 19;         // id to title position
constexpr int SCR_TITLE_FIELD = 40;        // the stored title's room
constexpr int SCR_RECORD_BYTES = SCR_HEAD_BYTES + 1 + SCR_TITLE_FIELD;
constexpr int SCR_PLACEMENTS = 4;
constexpr int SCR_FIRST_LINES = 25;        // what a "lines needed" of 1 stands for
constexpr int SCR_FAIR_BLANKS = 6;         // fill blanks a run may take before it ends

// Where a status field is shown: column 0 = not shown.
struct scr_place {
    uint8_t column, row, option;
};

// The status-field placements of the last header read (or menu file loaded).
extern scr_place scr_date_place;
extern scr_place scr_clock_place;
extern scr_place scr_locks_place;
extern scr_place scr_file_place;

// A source of bytes: read delivers up to n bytes and returns how many (0 at
// the end); at_end tells whether nothing is left.
struct scr_source {
    void* context;
    size_t (*read)(void* context, uint8_t* destination, size_t n);
    bool (*at_end)(void* context);
};

// A source over bytes in memory.
struct scr_memory {
    const uint8_t* data;
    size_t size;
    size_t position;
};
scr_source scr_memory_source(scr_memory* memory);

// One text run of a stored window: coded text at (column, row) of the
// window in the attribute.
struct scr_run {
    uint8_t attribute, column, row;
    std::vector<uint8_t> text;  // NUL-ended
};

// A stored window record with its runs, as read.
struct scr_window_def {
    uint8_t id;
    int16_t x, y;
    uint8_t width, height, fill_attr, border_attr, shadow;
    uint8_t border[WIN_BORDER_CHARS];
    uint8_t title_pos;
    char title[WIN_TITLE_MAX + 1];  // cut to 40 characters whatever the stored length
    std::vector<scr_run> runs;
    bool head_complete;             // false when the source ended inside the record
    bool runs_complete;             // false when it ended inside the runs
};

// The fixed part of a header.
struct scr_header_def {
    uint8_t lines_needed;  // as stored (1 = 25)
    uint8_t background_char;
    uint8_t background_attr;
};

// Reads the fixed part of the header (missing bytes read as 0).
scr_header_def scr_decode_header_start(scr_source* source);
// Reads one flag of the header's part list; 0 at the end or when the source
// is used up.
uint8_t scr_decode_flag(scr_source* source);
// Reads the four placements into the library globals.
void scr_decode_placements(scr_source* source);
// Reads one window record and its runs. Missing bytes of the record read as
// 0; the runs end at a flag of 0 or where the source ends.
void scr_decode_window(scr_source* source, scr_window_def* window);

// The text runs the writer stores for a window's cells (see below).
std::vector<scr_run> scr_runs_of_cells(const win_record* window);

// Appends one window record with its runs, the format's producer: the
// window's head and title (zero-filled after the text), then runs found by
// walking the cell buffer row by row (fill blanks are skipped, a run keeps
// one attribute and ends after six fill blanks in a row, trailing fill
// blanks are not written), then a run flag of 0. Cells holding the
// character 0 or FFh do not survive (the text is read back as coded text).
void scr_encode_window(const win_record* window, std::vector<uint8_t>* out);

// Appends a header: lines needed, background character and attribute, the
// background window (when given), the placements (when given, which needs a
// background window), then the closing flag.
void scr_encode_header(uint8_t lines_needed, uint8_t background_char, uint8_t background_attr,
                       const win_record* background_window, const scr_place* placements,
                       std::vector<uint8_t>* out);

// Writes the window's runs into a plain cell buffer of its size, as the
// loader's win_write does; for tools that build windows without a screen.
void scr_paint_runs(const scr_window_def* window, uint8_t* cells);
