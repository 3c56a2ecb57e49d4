// Screen-file records, read from a byte source and written to bytes.
#include "base/screen_format.h"

#include <algorithm>
#include <cstring>

// Decodes header parts and window records from a byte source and encodes them into a byte vector.
// Reading goes through read_all, which zero-fills what the source cannot deliver, so a record cut
// short gives zeros and a cleared completeness flag. The encoder appends fields in the order the
// decoder's offsets expect, so the two have to change together. Its runs come from
// scr_runs_of_cells, and scr_paint_runs puts decoded runs back into cells. The four placements are
// shared state, overwritten by scr_decode_placements.
scr_place scr_date_place{};
scr_place scr_clock_place{};
scr_place scr_locks_place{};
scr_place scr_file_place{};

namespace {

// Reads exactly n bytes, zero-filling what the source cannot give; returns
// whether all were there.
bool read_all(scr_source* source, uint8_t* destination, size_t n) {
    size_t done = 0;
    while (done < n) {
        // A source may deliver less than asked, say 50 of 60 bytes, so the loop asks again for the
        // other 10 until nothing comes.
        const size_t got = source->read(source->context, destination + done, n - done);
        // A source that claims more than it was asked for gave no more than that.
        if (got == 0 || got > n - done) break;
        done += got;
    }
    if (done < n) std::memset(destination + done, 0, n - done);
    return done == n;
}

uint8_t read_byte(scr_source* source, bool* ok) {
    uint8_t b = 0;
    if (!read_all(source, &b, 1) && ok != nullptr) *ok = false;
    return b;
}

size_t memory_read(void* context, uint8_t* destination, size_t n) {
    auto* m = static_cast<scr_memory*>(context);
    // position must not exceed size, or the unsigned subtraction would wrap to a huge count.
    const size_t take = std::min(n, m->size - m->position);
    if (take != 0) std::memcpy(destination, m->data + m->position, take);
    m->position += take;
    return take;
}

bool memory_at_end(void* context) {
    auto* m = static_cast<scr_memory*>(context);
    return m->position >= m->size;
}

void put16(std::vector<uint8_t>* out, int16_t v) {
    // Through the unsigned type -2 is FFFEh and goes out as FEh, FFh; get16 turns those back into
    // -2.
    const auto u = static_cast<uint16_t>(v);
    out->push_back(static_cast<uint8_t>(u & 0xFF));
    out->push_back(static_cast<uint8_t>(u >> 8));
}

int16_t get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// The source holds a pointer to memory, which must outlive it and carries the read position.
scr_source scr_memory_source(scr_memory* memory) { return {memory, memory_read, memory_at_end}; }

scr_header_def scr_decode_header_start(scr_source* source) {
    uint8_t bytes[3];
    read_all(source, bytes, sizeof bytes);
    return {bytes[0], bytes[1], bytes[2]};
}

uint8_t scr_decode_flag(scr_source* source) { return read_byte(source, nullptr); }

void scr_decode_placements(scr_source* source) {
    uint8_t bytes[3 * SCR_PLACEMENTS];
    // A block cut short still overwrites all four; a placement wholly missing gets column 0, which
    // means not shown.
    read_all(source, bytes, sizeof bytes);
    scr_place* places[SCR_PLACEMENTS] = {&scr_date_place, &scr_clock_place, &scr_locks_place,
                                         &scr_file_place};
    for (int i = 0; i < SCR_PLACEMENTS; ++i) *places[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
}

void scr_decode_window(scr_source* source, scr_window_def* w) {
    uint8_t record[SCR_RECORD_BYTES];
    w->head_complete = read_all(source, record, sizeof record);
    w->runs_complete = false;
    w->id = record[0];
    w->x = get16(record + 1);
    w->y = get16(record + 3);
    w->width = record[5];
    w->height = record[6];
    w->fill_attr = record[7];
    w->border_attr = record[8];
    w->shadow = record[9];
    std::memcpy(w->border, record + 10, WIN_BORDER_CHARS);
    w->title_pos = record[18];
    // A stored length above the field's room is cut to it.
    const size_t length = std::min<size_t>(record[SCR_HEAD_BYTES], SCR_TITLE_FIELD);
    std::memcpy(w->title, record + SCR_HEAD_BYTES + 1, length);
    w->title[length] = 0;
    w->runs.clear();
    if (!w->head_complete) return;
    for (;;) {
        bool ok = true;
        const uint8_t flag = read_byte(source, &ok);
        if (!ok) return;
        if (flag == 0) break;
        uint8_t head[4];
        if (!read_all(source, head, sizeof head)) return;
        // One byte more than the stored length: 5 characters take 6 bytes, and the last stays 0 as
        // the closing NUL.
        scr_run run{head[0], head[1], head[2], std::vector<uint8_t>(static_cast<size_t>(head[3]) + 1, 0)};
        const bool whole = read_all(source, run.text.data(), head[3]);
        // Kept even when cut short, with zeros for the missing bytes; runs_complete then stays
        // false to tell the caller.
        w->runs.push_back(std::move(run));
        if (!whole) return;
    }
    w->runs_complete = true;
}

std::vector<scr_run> scr_runs_of_cells(const win_record* w) {
    std::vector<scr_run> runs;
    auto is_fill_blank = [&](const uint8_t* cell) { return cell[0] == ' ' && cell[1] == w->fill_attr; };
    for (int row = 1; row <= w->height; ++row) {
        const uint8_t* line = w->cells + 2 * static_cast<size_t>(row - 1) * w->width;
        int column = 1;
        while (column <= w->width) {
            const uint8_t* cell = line + 2 * (column - 1);
            if (is_fill_blank(cell)) {
                ++column;
                continue;
            }
            const uint8_t attribute = cell[1];
            int end = column;  // one past the last cell taken
            int blanks = 0;    // fill blanks in a row at the end of what is taken
            // A, B, six fill blanks and C give the runs AB at column 1 and C at column 9; with
            // five blanks one run of 8 characters covers all. The first cell is not a fill blank,
            // so a run takes at least one character and the walk moves on.
            while (end <= w->width && blanks < SCR_FAIR_BLANKS) {
                const uint8_t* next = line + 2 * (end - 1);
                if (next[1] != attribute) break;
                blanks = is_fill_blank(next) ? blanks + 1 : 0;
                ++end;
            }
            scr_run run{attribute, static_cast<uint8_t>(column), static_cast<uint8_t>(row), {}};
            for (int c = column; c < end - blanks; ++c) run.text.push_back(line[2 * (c - 1)]);
            run.text.push_back(0);
            runs.push_back(std::move(run));
            column = end;
        }
    }
    return runs;
}

void scr_encode_window(const win_record* w, std::vector<uint8_t>* out) {
    out->push_back(w->id);
    put16(out, w->x);
    put16(out, w->y);
    for (uint8_t b : {w->width, w->height, w->fill_attr, w->border_attr, w->shadow}) out->push_back(b);
    out->insert(out->end(), w->border, w->border + WIN_BORDER_CHARS);
    out->push_back(w->title_pos);
    const size_t length = strnlen(w->title, WIN_TITLE_MAX);
    out->push_back(static_cast<uint8_t>(length));
    // The bytes after the title are zero, so that equal windows give equal files.
    uint8_t title[SCR_TITLE_FIELD] = {};
    std::memcpy(title, w->title, length);
    out->insert(out->end(), title, title + SCR_TITLE_FIELD);

    for (const scr_run& run : scr_runs_of_cells(w)) {
        out->push_back(1);
        out->push_back(run.attribute);
        out->push_back(run.column);
        out->push_back(run.row);
        const size_t characters = run.text.size() - 1;  // without the NUL
        // Fits one byte, because a run stays within one row and the width is itself stored in one
        // byte.
        out->push_back(static_cast<uint8_t>(characters));
        out->insert(out->end(), run.text.begin(), run.text.end() - 1);
    }
    // Without this flag the reader would take the next record's id for another run's flag.
    out->push_back(0);
}

void scr_encode_header(uint8_t lines_needed, uint8_t background_char, uint8_t background_attr,
                       const win_record* background_window, const scr_place* placements,
                       std::vector<uint8_t>* out) {
    out->push_back(lines_needed);
    out->push_back(background_char);
    out->push_back(background_attr);
    // Placements are written inside this branch because the reader takes the first part for a
    // window record; without a background window their bytes would be misread as one.
    if (background_window != nullptr) {
        out->push_back(1);
        scr_encode_window(background_window, out);
        if (placements != nullptr) {
            out->push_back(1);
            for (int i = 0; i < SCR_PLACEMENTS; ++i)
                for (uint8_t b : {placements[i].column, placements[i].row, placements[i].option})
                    out->push_back(b);
        }
    }
    out->push_back(0);
}

void scr_paint_runs(const scr_window_def* w, uint8_t* cells) {
    // Two bytes a cell: an 80 by 25 window gives 4000, and cells must have that much room.
    const size_t limit = static_cast<size_t>(w->width) * w->height * 2;
    for (const scr_run& run : w->runs) {
        // A run that starts outside the window is skipped; column and row count from 1, so 0 is
        // outside too.
        if (run.column < 1 || run.row < 1 || run.column > w->width || run.row > w->height) continue;
        vid_put_coded_text(run.column, run.row, run.attribute, VID_ACROSS, w->width, limit, cells,
                           run.text.data());
    }
}
