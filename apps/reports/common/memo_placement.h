// Memo text on a report: the text of a memo chain (or a text in memory)
// word-wrapped into lines of its picture's width ("50*3": 50 characters,
// 3 lines) running down from its band line beside the band lines that
// follow. Text that reaches the end of the page is kept in its slot and
// placed again at the top of the next page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rec_file_block;

constexpr int RPT_MEMO_TEXT_BYTES = 4096;
enum : int {
    RPT_MEMO_FROM_TEXT = 0,
    RPT_MEMO_FROM_CHAIN = 1,
};

struct rpt_memo_slot {
    bool pending = false;  // holds a continuation
    int kind = RPT_MEMO_FROM_CHAIN;
    int32_t first_block = 0;
    std::string text;      // the text of a memo from memory
    rec_file_block* block = nullptr;
    int level = 0, band = 0, line = 0, field = 0, column = 0;
    int line_limit = 0;
    std::string picture;
    int printed = 0;       // lines printed so far
    int position = 0;      // characters placed so far
    int start_line = 0;    // page line the text began on
    int overflow = 0;      // lines printed past the picture's lines
};
// Slots numbered from 0, as many as the report uses.
extern std::vector<rpt_memo_slot> rpt_memo_slots;
// The text being placed: positions 1 to 4096 (position 0 unused), blank-filled.
extern char rpt_memo_text[RPT_MEMO_TEXT_BYTES + 2];

// Sizes the slots for the report, all empty.
void rpt_reset_memo_slots();

// Places memo text (above): from a chain whose first block is first_block
// in the data file, or from text. start: characters already placed.
void rpt_place_memo(int kind, int32_t first_block, const char* text, rec_file_block* block,
                    int level, int band, int line, int field, int column, int line_limit,
                    const char* picture, int start, int slot);
// Loads a chain (at most 4096 characters) or a text into rpt_memo_text.
void rpt_load_memo_chain(int32_t first_block, rec_file_block* block);
void rpt_load_memo_text(const char* text);

// True when a slot holds a continuation.
bool rpt_memo_pending();
// Places every pending continuation from the current line on; false when
// none of them placed anything (the page has no room left).
bool rpt_continue_memos();
// After a continuation: moves the current line past the slot's lines that
// ran below its band and lowers the other slots' counts.
void rpt_skip_memo_overflow(int slot);
