/*
 * Handles the source of a single window in both directions. A window is made by qkf_new_window,
 * changed by one qkf_window_line call per source line, and completed by qkf_finish_window, after
 * which its record can be encoded. The flags sized and filled enforce the order: the size before
 * any text, the fill before the first text. Errors go through qkf_checker, whose checks return
 * false so that callers can chain them. qkf_dump_window prints a decoded window in an order these
 * rules accept.
 */
#include "tools/qkfile/window_source.h"

#include <cstring>

namespace {

// Both tables run clockwise from the top edge to the top-left corner, the order a quoted border
// uses. The dump compares against them as well.
constexpr uint8_t SINGLE[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
constexpr uint8_t DOUBLE[8] = {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9};
// Fits an int16_t, so the casts for "at" lose nothing; negative positions are allowed.
constexpr long POSITION_LIMIT = 999;

// Needs the size. The first call makes two bytes per cell, character and attribute, all blank in
// the fill attribute: 10 by 3 gives 60 bytes. Later calls change nothing, so texts already placed
// survive.
void ensure_cells(qkf_window* w) {
    win_record& r = w->record;
    if (!w->cells.empty()) return;
    w->cells.resize(static_cast<size_t>(r.width) * r.height * 2);
    vid_fill_cells(static_cast<size_t>(r.width) * r.height, ' ', r.fill_attr, w->cells.data());
    w->filled = true;  // the fill cannot change under texts already placed
}

bool text_line(qkf_checker* check, const src_line& line, qkf_window* w) {
    win_record& r = w->record;
    // Must come first, as the width and height serve as limits for the column and row below.
    if (!w->sized) return check->fail(line, "a window's size comes before its texts");
    long column = 0, row = 0;
    uint8_t attr = 0;
    if (!check->expect_count(line, 5, "text COLUMN ROW AA \"text\"") ||
        !check->decimal(line, 1, 1, r.width, &column, "the column") ||
        !check->decimal(line, 2, 1, r.height, &row, "the row") ||
        !check->attribute(line, 3, &attr, "the text attribute"))
        return false;
    const src_token& t = line.tokens[4];
    if (!t.quoted) return check->fail(line, "the text is a string in double quotes");
    if (!check->storable_text(line, t.text)) return false;
    // Columns count from 1: in a width of 10, three characters at column 8 end at 8 + 3 - 1 = 10
    // and fit, while four would end at 11.
    if (column + static_cast<long>(t.text.size()) - 1 > r.width)
        return check->fail(line, "the text runs past the window's right edge");
    ensure_cells(w);
    for (size_t i = 0; i < t.text.size(); ++i) {
        // Row and column become a zero-based cell number, times two bytes. With width 10, column 3
        // of row 2 starts at 2 * (10 + 2) = 24. Where texts overlap, the later one wins.
        uint8_t* cell = w->cells.data() + 2 * ((row - 1) * r.width + (column - 1) + static_cast<long>(i));
        cell[0] = static_cast<uint8_t>(t.text[i]);
        cell[1] = attr;
    }
    return true;
}

std::string number(long v) { return std::to_string(v); }

}  // namespace

bool qkf_checker::fail(const src_line& line, const std::string& message) { return fail_at(line.number, message); }

bool qkf_checker::fail_at(int line_number, const std::string& message) {
    *error_ = std::to_string(line_number) + ": " + message;
    return false;
}

// Comes first in a chain of checks, because the others index line.tokens directly.
bool qkf_checker::expect_count(const src_line& line, size_t count, const char* form) {
    if (line.tokens.size() == count) return true;
    return fail(line, std::string("expected: ") + form);
}

bool qkf_checker::attribute(const src_line& line, size_t at, uint8_t* value, const char* what) {
    if (!src_hex_byte(line.tokens[at], value)) return fail(line, std::string(what) + " must be two hexadecimal digits");
    // 00 is refused here, which leaves 0 free as a mark of its own: "not given" for the border
    // attribute, "none" for the shadow.
    if (*value == 0) return fail(line, std::string(what) + " 00 cannot be stored (0 keeps what is there)");
    return true;
}

bool qkf_checker::decimal(const src_line& line, size_t at, long low, long high, long* value, const char* what) {
    if (src_decimal(line.tokens[at], low, high, value)) return true;
    return fail(line, std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                          std::to_string(high));
}

bool qkf_checker::storable_text(const src_line& line, const std::string& text) {
    for (char c : text)
        if (c == 0 || static_cast<uint8_t>(c) == 0xFF)
            return fail(line, "characters 00h and FFh cannot be stored in a screen file");
    return true;
}

bool qkf_checker::quoted(const src_line& line, size_t at, const char* what) {
    if (line.tokens[at].quoted) return true;
    return fail(line, std::string(what) + " is a string in double quotes");
}

std::unique_ptr<qkf_window> qkf_new_window(uint8_t id) {
    auto w = std::make_unique<qkf_window>();
    w->record.id = id;
    w->record.x = w->record.y = 1;
    w->record.fill_attr = 0x07;
    // Means "not given"; qkf_finish_window replaces it with the fill attribute.
    w->record.border_attr = 0;
    return w;
}

// Applies one line to an open window. The end line is the caller's business. Size and fill may be
// given once; for at, border-attr, shadow, border and title a repeated line replaces the earlier
// one.
bool qkf_window_line(qkf_checker* check, const src_line& line, qkf_window* w) {
    const std::string& key = line.tokens[0].text;
    win_record& r = w->record;
    long a = 0, b = 0;
    if (key == "at") {
        if (!check->expect_count(line, 3, "at X Y") ||
            !check->decimal(line, 1, -POSITION_LIMIT, POSITION_LIMIT, &a, "the column") ||
            !check->decimal(line, 2, -POSITION_LIMIT, POSITION_LIMIT, &b, "the row"))
            return false;
        r.x = static_cast<int16_t>(a);
        r.y = static_cast<int16_t>(b);
    } else if (key == "size") {
        // A second size would no longer match cells already laid out and texts already checked
        // against the first.
        if (w->sized) return check->fail(line, "the size is given once, before the texts");
        if (!check->expect_count(line, 3, "size WIDTH HEIGHT") ||
            !check->decimal(line, 1, 1, VID_MAX_COLUMNS, &a, "the width") ||
            !check->decimal(line, 2, 1, VID_MAX_ROWS, &b, "the height"))
            return false;
        r.width = static_cast<uint8_t>(a);
        r.height = static_cast<uint8_t>(b);
        w->sized = true;
    } else if (key == "fill") {
        // Also true once the first text has made the cells, so a fill after a text is refused even
        // if none was given before. A fill may precede the size.
        if (w->filled) return check->fail(line, "the fill attribute is given once, before the texts");
        if (!check->expect_count(line, 2, "fill AA") || !check->attribute(line, 1, &r.fill_attr, "the fill attribute"))
            return false;
        w->filled = true;
    } else if (key == "border-attr") {
        if (!check->expect_count(line, 2, "border-attr AA") ||
            !check->attribute(line, 1, &r.border_attr, "the border attribute"))
            return false;
    } else if (key == "shadow") {
        if (!check->expect_count(line, 2, "shadow AA (or none)")) return false;
        // Only the bare word counts; anything else has to be two hexadecimal digits.
        if (line.tokens[1].text == "none" && !line.tokens[1].quoted)
            r.shadow = 0;
        else if (!check->attribute(line, 1, &r.shadow, "the shadow attribute"))
            return false;
    } else if (key == "border") {
        if (!check->expect_count(line, 2, "border single|double|none|\"8 characters\"")) return false;
        const src_token& t = line.tokens[1];
        if (t.quoted) {
            // Counts code page 437 bytes, so eight line-drawing glyphs pass although each takes
            // three bytes in the source.
            if (t.text.size() != WIN_BORDER_CHARS)
                return check->fail(line, "a border is 8 characters: top, top-right, right, bottom-right, "
                                         "bottom, bottom-left, left, top-left");
            if (!check->storable_text(line, t.text)) return false;
            std::memcpy(r.border, t.text.data(), WIN_BORDER_CHARS);
        } else if (t.text == "single") {
            std::memcpy(r.border, SINGLE, WIN_BORDER_CHARS);
        } else if (t.text == "double") {
            std::memcpy(r.border, DOUBLE, WIN_BORDER_CHARS);
        } else if (t.text == "none") {
            // A zero first character is what the dump takes as "no border". A quoted border can't
            // contain one, since storable_text refuses it.
            std::memset(r.border, 0, WIN_BORDER_CHARS);
        } else {
            return check->fail(line, "a border is single, double, none or a string of 8 characters");
        }
    } else if (key == "title") {
        if (!check->expect_count(line, 3, "title POSITION \"text\"") ||
            !check->decimal(line, 1, 0, 11, &a, "the title position"))
            return false;
        const src_token& t = line.tokens[2];
        if (!t.quoted) return check->fail(line, "the title is a string in double quotes");
        if (t.text.size() > WIN_TITLE_MAX) return check->fail(line, "a title has at most 40 characters");
        if (!check->storable_text(line, t.text)) return false;
        r.title_pos = static_cast<uint8_t>(a);
        // Wipes the whole field first, so that a shorter second title keeps no tail of the one
        // before.
        std::memset(r.title, 0, sizeof r.title);
        std::memcpy(r.title, t.text.data(), t.text.size());
    } else if (key == "text") {
        return text_line(check, line, w);
    } else {
        return check->fail(line, "unknown line in a window: " + key);
    }
    return true;
}

// Runs at the end line and completes the record; encoding has to wait for it.
bool qkf_finish_window(qkf_checker* check, const src_line& line, qkf_window* w) {
    if (!w->sized) return check->fail(line, "the window has no size");
    // Gives a window without texts its blank cells; otherwise it does nothing.
    ensure_cells(w);
    win_record& r = w->record;
    // Waits until the end because a fill line may come after the other settings.
    if (r.border_attr == 0) r.border_attr = r.fill_attr;
    // The record only borrows the cells: the window must outlive the encoding, and its vector must
    // not be resized after this.
    r.cells = w->cells.data();
    r.buffer_size = static_cast<uint16_t>(w->cells.size());
    return true;
}

// Size and fill are printed ahead of the texts because qkf_window_line refuses them in any other
// order.
void qkf_dump_window(const scr_window_def& def, const std::string& opening, const std::string& indent,
                     std::string* out) {
    const std::string in = indent + "  ";
    *out += indent + opening + " " + number(def.id) + "\n";
    *out += in + "at " + number(def.x) + " " + number(def.y) + "\n";
    *out += in + "size " + number(def.width) + " " + number(def.height) + "\n";
    *out += in + "fill " + src_hex(def.fill_attr) + "\n";
    *out += in + "border-attr " + src_hex(def.border_attr) + "\n";
    *out += in + "shadow " + (def.shadow == 0 ? std::string("none") : src_hex(def.shadow)) + "\n";
    // Known borders are printed by name, even if the source spelled out the same eight characters.
    if (std::memcmp(def.border, SINGLE, 8) == 0)
        *out += in + "border single\n";
    else if (std::memcmp(def.border, DOUBLE, 8) == 0)
        *out += in + "border double\n";
    else if (def.border[0] == 0)
        *out += in + "border none\n";
    else
        *out += in + "border " + src_quote(std::string(reinterpret_cast<const char*>(def.border), 8)) + "\n";
    // Left out only when the text is empty and the position is 0, so a position without a text is
    // still printed.
    if (def.title[0] != 0 || def.title_pos != 0)
        *out += in + "title " + number(def.title_pos) + " " + src_quote(def.title) + "\n";

    // The cells as a program shows them, then the runs the writer stores.
    std::vector<uint8_t> cells(static_cast<size_t>(def.width) * def.height * 2);
    vid_fill_cells(static_cast<size_t>(def.width) * def.height, ' ', def.fill_attr, cells.data());
    scr_paint_runs(&def, cells.data());
    // A temporary record with just the fields set below, borrowing the local cells, so that the
    // text lines come from painted cells and not from the runs as the file divides them.
    win_record r{};
    r.width = def.width;
    r.height = def.height;
    r.fill_attr = def.fill_attr;
    r.cells = cells.data();
    // The last byte of run.text is not part of the visible text, hence size() - 1.
    for (const scr_run& run : scr_runs_of_cells(&r))
        *out += in + "text " + number(run.column) + " " + number(run.row) + " " + src_hex(run.attribute) + " " +
                src_quote(std::string(reinterpret_cast<const char*>(run.text.data()), run.text.size() - 1)) + "\n";
    *out += indent + "end\n";
}
