/*
 * Composes report lines on the page image: band text, formatted fields and running totals go onto
 * the line at rpt_current_line, shifted by rpt_horizontal_offset. Whatever puts visible characters
 * there through rpt_band_text or rpt_place_field sets rpt_line_has_content, and rpt_next_line uses
 * that flag to choose between advancing and holding the line back as a pending blank. Totals are
 * fed while fields are placed, so the order of placements decides what a total holds when it is
 * printed. rpt_reset_totals must size the slots for the report before any placement uses them.
 */
#include "apps/reports/common/field_placement.h"

#include <cstring>
#include <string>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/report_loop.h"
#include "base/dates.h"
#include "base/numbers.h"
#include "forms/number_format.h"
#include "forms/pictures.h"

// Starts with the unused entry 0 alone, so rpt_total answers null for every slot until
// rpt_reset_totals has run.
std::vector<rpt_total_slot> rpt_totals(1);
bool rpt_line_has_content = false;
int rpt_pending_blank_lines = 0;
bool rpt_in_report_band = false;
uint8_t rpt_condition[8] = {};
int rpt_band_level = 0;

namespace {

constexpr int AGE_WIDTH = 6;

// Answers 0 when there is no report or the level or band is out of range; rpt_band_text relies on
// this to return before it touches rpt_report.
int lines_of(int level, int band) {
    if (rpt_report == nullptr || band < 1 || band > RPT_BAND_COUNT) return 0;
    if (level == 0) return rpt_report->report_lines[band];
    if (level < 1 || level > RPT_LEVEL_COUNT) return 0;
    return rpt_report->level_lines[level][band];
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void rpt_put_text(const char* text, size_t length, int column) {
    std::string* line = rpt_page_text(rpt_current_line);
    if (line == nullptr) return;
    // Column 1 with offset 0 is index 0. Each character is checked by itself, so text that starts
    // left of the line still shows the part that reaches into it.
    const int start = column - 1 + rpt_horizontal_offset;
    for (size_t i = 0; i < length; ++i) {
        const int at = start + int(i);
        if (at < 0 || at >= int(line->size())) continue;
        // A NUL would end the line's text at the output.
        (*line)[size_t(at)] = text[i] == '\0' ? ' ' : text[i];
    }
}

// --- Totals --------------------------------------------------------------------

void rpt_reset_totals() {
    const int slots = rpt_report != nullptr ? rpt_report->total_slots : 0;
    rpt_totals.assign(size_t(slots < 0 ? 0 : slots) + 1, rpt_total_slot{});
    for (int s = 1; s <= slots; ++s) rpt_total_reset(s);
}

rpt_total_slot* rpt_total(int slot) {
    if (slot < 1 || slot >= int(rpt_totals.size())) return nullptr;
    return &rpt_totals[size_t(slot)];
}

void rpt_total_reset(int slot) {
    rpt_total_slot* t = rpt_total(slot);
    if (t != nullptr) *t = rpt_total_slot{};
}

// Adding 10 and then 4 to a fresh slot gives sum 14, count 2, average 7, maximum 10 and minimum 4.
// A slot number outside the range, 0 included, is ignored.
void rpt_total_add(int slot, const char* value) {
    rpt_total_slot* t = rpt_total(slot);
    if (t == nullptr) return;
    const double v = str_to_real(value);
    ++t->count;
    t->sum += v;
    t->average = t->sum / t->count;
    if (v > t->maximum) t->maximum = v;
    if (v < t->minimum) t->minimum = v;
}

// --- Band text and fields ------------------------------------------------------

void rpt_band_text(int level, int band, int line) {
    if (line < 1 || line > lines_of(level, band)) return;
    std::string text = rpt_stored_text(level, band, line);
    if (level > 0) {
        // Set for a level band even when its text is all blank; the line's own flag below needs a
        // character really placed.
        rpt_page_has_content = true;
        // With several columns side by side, text longer than the step would run into the next
        // column: 60 characters with a step of 40 keep the first 40.
        if (rpt_report->across_count[level] > 1 && rpt_report->across_flags[level][band] &&
            rpt_report->across_step[level] > 0 && int(text.size()) > rpt_report->across_step[level]) {
            text.resize(size_t(rpt_report->across_step[level]));
        }
    }
    std::string* page_line = rpt_page_text(rpt_current_line);
    if (page_line != nullptr) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            const int at = rpt_horizontal_offset + int(i);
            if (at < 0 || at >= int(page_line->size())) continue;
            char& cell = (*page_line)[size_t(at)];
            // A NUL in the page line counts as blank. Characters already placed win, so the band
            // text fills in around them.
            if (cell == ' ' || cell == '\0') {
                cell = text[i];
                rpt_line_has_content = true;
            }
        }
    }
    // The codes apply to the whole print line, so they are added at offset 0 and not again for the
    // columns printed beside it.
    if (level > 0 && rpt_horizontal_offset == 0) {
        const rpt_level_codes& codes = rpt_report->level_codes[level];
        if (codes.start_off[0] != '\0' || codes.start_on[0] != '\0')
            rpt_add_attr(codes.start_off, codes.start_on, 1);
        if (codes.end_off[0] != '\0' || codes.end_on[0] != '\0')
            rpt_add_attr(codes.end_off, codes.end_on, RPT_END_OF_LINE);
    }
}

bool rpt_line_condition(int level, int band, int line, int field) {
    // Field 0, or a report without a condition routine, counts as shown.
    if (field == 0 || rpt_report == nullptr || rpt_report->line_condition == nullptr) return true;
    return rpt_report->line_condition(level, band, line, field);
}

bool rpt_report_condition(int band, int line, int field) {
    (void)band;
    (void)line;
    (void)field;
    return true;
}

void rpt_place_field(const char* value, int level, int band, int line, int field, int column,
                     int width, int decimals, int reset_mode, int align, int type, int total_slot,
                     int keep, int reset_slot, const char* picture) {
    (void)decimals;
    char formatted[PIC_NUMBER_MAX + 1];
    pic_format_number(formatted, value, picture, width, rpt_align_code(align));
    const bool visible = level > 0 ? rpt_line_condition(level, band, line, field)
                                   : rpt_report_condition(band, line, field);
    // The reset comes before the add, so when both name the same slot the new value survives: a
    // slot at 50 that takes a 7 ends at 7. Both happen before the visibility test, so a hidden
    // field still counts in its total.
    if (reset_mode == RPT_RESET_AFTER && keep == 0) rpt_total_reset(reset_slot);
    if (total_slot != 0) rpt_total_add(total_slot, value);
    if (!visible || width <= 0) return;
    std::string shown = formatted;
    // A figure cut on the right would be a wrong figure.
    if (type == RPT_TYPE_NUMBER && int(trimmed(shown).size()) > width) {
        shown.assign(size_t(width), '*');
    }
    shown.resize(size_t(width), ' ');
    // A blank value leaves the line as it was: it neither wipes what stands there nor makes the
    // line count as having content.
    if (trimmed(shown).empty()) return;
    rpt_line_has_content = true;
    rpt_put_text(shown.data(), shown.size(), column);
}

void rpt_place_total(int slot, bool maximum, int level, int band, int line, int field, int column,
                     int width, int decimals, int reset_mode, int total_slot, int keep,
                     int reset_slot, const char* picture) {
    const rpt_total_slot* t = rpt_total(slot);
    // A slot number outside the range prints as zero.
    const double value = t == nullptr ? 0.0 : maximum ? t->maximum : t->sum;
    char text[PIC_NUMBER_MAX + 1];
    str_format_real(text, value, width, decimals);
    // The value is already in a local buffer, so a slot can be printed and cleared in one call.
    // With slot and reset_slot the same, reset mode 3 and keep 0, a sum of 120 is shown and the
    // slot then starts afresh; a total_slot other than that one receives the 120, which carries a
    // group's sum up to a higher total.
    rpt_place_field(text, level, band, line, field, column, width, decimals, reset_mode,
                    RPT_ALIGN_LEFT, RPT_TYPE_NUMBER, total_slot, keep, reset_slot, picture);
}

bool rpt_lookahead_differs(int level, const char* field) {
    if (level < 1 || level > RPT_LEVEL_COUNT) return true;
    // No look-ahead record: the last record, whose group ends with it.
    if (!rpt_levels[level].present) return true;
    const int file = rpt_link_table[level].file;
    const char* now = rpt_field_value(file, field);
    const char* ahead = rpt_field_in(file, field, rpt_files[file].lookahead.data());
    const int offset = rpt_field_offset(file, field);
    if (now == nullptr || ahead == nullptr || offset < 0) return true;
    const fld_table& table = rpt_field_tables[file];
    // The field's length is found by matching the value's address in the file's field table. The
    // bytes are compared as stored, so two spellings of the same number count as different. A
    // field that cannot be found ends the group.
    for (int n = 0; n < table.field_count; ++n) {
        if (table.fields[n].value == now) {
            return std::memcmp(now, ahead, size_t(rpt_field_bytes(table.fields[n]))) != 0;
        }
    }
    return true;
}

// --- Derived values ------------------------------------------------------------

void rpt_compute_age() {
    const char* due = rpt_field_value(RPT_PATIENT, "PROV_AMT_DUE");
    const char* served = rpt_field_value(RPT_PATIENT, "DR_SERVICE_DATE");
    char* age = rpt_field_value(RPT_PATIENT, "SVC_AGE");
    // Without an amount due, or with one of the fields missing, SVC_AGE keeps what it held.
    if (due == nullptr || served == nullptr || age == nullptr || str_to_real(due) <= 0) return;
    char today[16];
    dt_today(today);
    char date[9];
    // Takes the eight date characters and ends them with a NUL for dt_day_number.
    std::memcpy(date, served, 8);
    date[8] = '\0';
    // A service 30 days ago gives 30; a service date after today gives a negative age.
    const int32_t days = dt_day_number(today) - dt_day_number(date);
    char text[PIC_NUMBER_MAX + 1];
    str_format_real(text, double(days), AGE_WIDTH, 0);
    text[AGE_WIDTH] = '\0';
    // The closing NUL is copied too, so the field's storage must have room for seven bytes.
    std::memcpy(age, text, AGE_WIDTH + 1);
}

// --- Across ----------------------------------------------------------------------

void rpt_across_start(int level) {
    (void)level;
    rpt_horizontal_offset = 0;
}

void rpt_across_step(int level) { (void)level; }

// Codes outside the enum fall back to left alignment, and in rpt_type_code to character type.
char rpt_align_code(int code) { return code == RPT_ALIGN_CENTRE ? 'C' : code == RPT_ALIGN_RIGHT ? 'R' : 'L'; }
char rpt_type_code(int code) { return code == RPT_TYPE_NUMBER ? 'N' : code == RPT_TYPE_MEMO ? 'M' : 'C'; }

// --- Line advance ----------------------------------------------------------------

namespace {

void advance() {
    ++rpt_current_line;
    // The break comes when the line has passed the last body line: with a body end of 60, stepping
    // from 60 to 61 ends the page. In a report band the line may run on beyond it.
    if (rpt_current_line > rpt_body_end() && !rpt_in_report_band) {
        rpt_page_header_printed = false;
        rpt_end_page(rpt_band_level);
    }
}

}  // namespace

void rpt_next_line() {
    if (rpt_line_has_content) {
        advance();
    } else {
        // The current line does not move here; the blank takes up space once rpt_flush_blank_lines
        // is called.
        ++rpt_pending_blank_lines;
    }
}

void rpt_flush_blank_lines() {
    while (rpt_pending_blank_lines > 0) {
        // Counted off before the advance, so a page break inside it sees just the blanks still
        // owed. Each blank advances separately and can itself end the page.
        --rpt_pending_blank_lines;
        advance();
    }
}
