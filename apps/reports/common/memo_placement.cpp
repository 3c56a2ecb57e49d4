/*
 * Wraps memo text into lines on the report page and carries over what the page cannot take.
 * rpt_place_memo fills a slot and place prints from it; rpt_continue_memos later calls place again
 * for the slots still pending. rpt_memo_text is one buffer shared by the slots, so a slot keeps
 * the source of its text and its position, and the text is loaded again for each placement.
 * rpt_reset_memo_slots discards whatever the slots held, continuations included.
 */
#include "apps/reports/common/memo_placement.h"

#include <cstring>

#include "apps/memo/memo_chain.h"
#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/report_loop.h"

std::vector<rpt_memo_slot> rpt_memo_slots;
char rpt_memo_text[RPT_MEMO_TEXT_BYTES + 2];

namespace {

void blank_text() {
    std::memset(rpt_memo_text, ' ', RPT_MEMO_TEXT_BYTES + 1);
    rpt_memo_text[RPT_MEMO_TEXT_BYTES + 1] = '\0';
}

int last_non_blank() {
    for (int p = RPT_MEMO_TEXT_BYTES; p >= 1; --p) {
        if (rpt_memo_text[p] != ' ') return p;
    }
    // Positions count from 1, so 0 is free to mean that the text is all blank.
    return 0;
}

// Places the slot's text from its saved position (a continuation) or from
// the start; the slot keeps what is left when the page ends first.
void place(rpt_memo_slot& slot, bool continuing) {
    const bool visible = slot.level > 0 ? rpt_line_condition(slot.level, slot.band, slot.line, slot.field)
                                        : rpt_report_condition(slot.band, slot.line, slot.field);
    rpt_line_has_content = true;
    if (!visible) {
        slot.pending = false;
        return;
    }
    blank_text();
    int width = 0;
    int lines = 0;
    if (!memo_parse_picture(slot.picture.c_str(), &width, &lines)) {
        slot.pending = false;
        return;
    }
    if (slot.kind == RPT_MEMO_FROM_CHAIN) {
        rpt_load_memo_chain(slot.first_block, slot.block);
    } else {
        rpt_load_memo_text(slot.text.c_str());
    }
    const int last = last_non_blank();
    if (last == 0) {
        slot.pending = false;
        return;
    }
    rpt_page_has_content = true;
    const bool was_in_band = rpt_in_report_band;
    rpt_in_report_band = true;
    const int start_line = rpt_current_line;
    // Counted afresh at each placement, while the printed count runs on through the continuations.
    slot.overflow = 0;
    int printed = continuing ? slot.printed : 0;
    int position = slot.position;
    // The line count stops the text only when both limits are reached, so the larger one decides:
    // "50*3" with a line limit of 5 prints up to 5 lines, the last 2 counted as overflow, and with
    // a limit of 0 up to 3.
    while (position < last && rpt_current_line <= rpt_body_end() &&
           !(printed >= lines && printed >= slot.line_limit)) {
        const char* from = rpt_memo_text + position + 1;
        int length = last - position < width ? last - position : width;
        int blank = 0;  // the last blank taken, from 1
        for (int i = length; i >= 1; --i) {
            if (from[i - 1] == ' ') {
                blank = i;
                break;
            }
        }
        // Breaks after the last blank when the width would split a word. At width 12, "the quick
        // brown fox" would end in "br", so the length drops to 10 and "brown fox" opens the next
        // line. A word longer than the width has no blank to break at and is cut.
        if (blank > 0 && position + length < last && from[length - 1] != ' ' && from[length] != ' ') {
            length = blank;
        }
        rpt_put_text(from, size_t(length), slot.column);
        rpt_line_has_content = true;
        rpt_next_line();
        if (printed + 1 > lines) ++slot.overflow;
        ++printed;
        position += length;
    }
    slot.printed = printed;
    slot.position = position;
    slot.start_line = start_line;
    // Only text stopped by the end of the page waits for a continuation; text beyond the line
    // limits is dropped.
    slot.pending = position < last && !(printed >= lines && printed >= slot.line_limit);
    // Going back to the first line lets the band lines, and other slots in rpt_continue_memos,
    // start beside this text.
    rpt_current_line = start_line;
    rpt_in_report_band = was_in_band;
}

}  // namespace

void rpt_reset_memo_slots() {
    const int slots = rpt_report != nullptr ? rpt_report->memo_slots : 0;
    // At least one slot is kept, even when no report is set.
    rpt_memo_slots.assign(size_t(slots < 1 ? 1 : slots), rpt_memo_slot{});
}

void rpt_load_memo_chain(int32_t first_block, rec_file_block* block) {
    blank_text();
    // The buffer stays blank here, which place treats as an empty memo.
    if (block == nullptr || first_block == 0) return;
    memo_read_chain(block, first_block, rpt_memo_text + 1, RPT_MEMO_TEXT_BYTES, RPT_MEMO_TEXT_BYTES);
    rpt_memo_text[RPT_MEMO_TEXT_BYTES + 1] = '\0';
}

void rpt_load_memo_text(const char* text) {
    blank_text();
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    if (n > size_t(RPT_MEMO_TEXT_BYTES)) n = RPT_MEMO_TEXT_BYTES;
    // The NUL is not copied, so blanks follow the text and last_non_blank can find its end.
    std::memcpy(rpt_memo_text + 1, text, n);
}

void rpt_place_memo(int kind, int32_t first_block, const char* text, rec_file_block* block,
                    int level, int band, int line, int field, int column, int line_limit,
                    const char* picture, int start, int slot) {
    if (slot < 0) return;
    if (slot >= int(rpt_memo_slots.size())) rpt_memo_slots.resize(size_t(slot) + 1);
    // Taken after the resize, which may move the slots in memory.
    rpt_memo_slot& s = rpt_memo_slots[size_t(slot)];
    s = rpt_memo_slot{};
    s.kind = kind;
    s.first_block = first_block;
    s.text = text != nullptr ? text : "";
    // The text is copied but the block is only pointed at, so the data file must stay open while
    // the slot is pending.
    s.block = block;
    s.level = level;
    s.band = band;
    s.line = line;
    s.field = field;
    s.column = column;
    s.line_limit = line_limit;
    s.picture = picture != nullptr ? picture : "";
    s.position = start < 0 ? 0 : start;
    place(s, false);
}

bool rpt_memo_pending() {
    for (const rpt_memo_slot& s : rpt_memo_slots)
        if (s.pending) return true;
    return false;
}

bool rpt_continue_memos() {
    bool placed = false;
    for (rpt_memo_slot& s : rpt_memo_slots) {
        if (!s.pending) continue;
        const int before = s.position;
        place(s, true);
        // An unchanged position means that no character was placed; dropping such a slot keeps a
        // caller that repeats while memos are pending from looping.
        if (s.position != before) {
            placed = true;
        } else {
            // Nothing fitted: the rest would wait for ever.
            s.pending = false;
        }
    }
    return placed;
}

void rpt_skip_memo_overflow(int slot) {
    if (slot < 0 || slot >= int(rpt_memo_slots.size())) return;
    rpt_memo_slot& s = rpt_memo_slots[size_t(slot)];
    const int skip = s.overflow;
    if (skip <= 0) return;
    // Lowering the other counts keeps shared lines from being skipped twice. With overflows of 4
    // and 6, the first call moves 4 lines and leaves 2 for the second, 6 in all, the length of the
    // longer text.
    rpt_current_line += skip;
    for (size_t other = 0; other < rpt_memo_slots.size(); ++other) {
        if (int(other) == slot) continue;
        rpt_memo_slot& o = rpt_memo_slots[other];
        o.overflow = o.overflow > skip ? o.overflow - skip : 0;
    }
    s.overflow = 0;
}
