// Screen-file source: a header, an optional background window with the
// status-field placements, and windows with their text runs. The bytes are
// made by the library's own writer, so the programs read exactly what the
// writer of a running program would have stored.
#include "tools/qkfile/screen_source.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "base/screen_format.h"
#include "tools/qkfile/source_text.h"

namespace {

constexpr uint8_t SINGLE[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
constexpr uint8_t DOUBLE[8] = {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9};
const char* const PLACE_NAMES[SCR_PLACEMENTS] = {"date", "clock", "locks", "file"};
constexpr long POSITION_LIMIT = 999;

// A window being built: its record and its own cells.
struct built_window {
    win_record record{};
    std::vector<uint8_t> cells;
    bool sized = false;
    bool filled = false;
};

struct screen_build {
    long lines = SCR_FIRST_LINES;
    uint8_t background_char = ' ';
    uint8_t background_attr = 0x07;
    std::unique_ptr<built_window> background;
    bool placed = false;
    std::array<scr_place, SCR_PLACEMENTS> places{};
    std::vector<std::unique_ptr<built_window>> windows;
};

class parser {
public:
    explicit parser(std::string* error) : error_(error) {}

    bool fail(const src_line& line, const std::string& message) {
        *error_ = std::to_string(line.number) + ": " + message;
        return false;
    }

    bool expect_count(const src_line& line, size_t count, const char* form) {
        if (line.tokens.size() == count) return true;
        return fail(line, std::string("expected: ") + form);
    }

    bool attribute(const src_line& line, size_t at, uint8_t* value, const char* what) {
        if (!src_hex_byte(line.tokens[at], value))
            return fail(line, std::string(what) + " must be two hexadecimal digits");
        if (*value == 0) return fail(line, std::string(what) + " 00 cannot be stored (0 keeps what is there)");
        return true;
    }

    bool decimal(const src_line& line, size_t at, long low, long high, long* value, const char* what) {
        if (src_decimal(line.tokens[at], low, high, value)) return true;
        return fail(line, std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    }

    bool storable_text(const src_line& line, const std::string& text) {
        for (char c : text)
            if (c == 0 || static_cast<uint8_t>(c) == 0xFF)
                return fail(line, "characters 00h and FFh cannot be stored in a screen file");
        return true;
    }

    // One line of a window's body.
    bool window_line(const src_line& line, built_window* w) {
        const std::string& key = line.tokens[0].text;
        win_record& r = w->record;
        long a = 0, b = 0;
        if (key == "at") {
            if (!expect_count(line, 3, "at X Y") ||
                !decimal(line, 1, -POSITION_LIMIT, POSITION_LIMIT, &a, "the column") ||
                !decimal(line, 2, -POSITION_LIMIT, POSITION_LIMIT, &b, "the row"))
                return false;
            r.x = static_cast<int16_t>(a);
            r.y = static_cast<int16_t>(b);
        } else if (key == "size") {
            if (w->sized) return fail(line, "the size is given once, before the texts");
            if (!expect_count(line, 3, "size WIDTH HEIGHT") ||
                !decimal(line, 1, 1, VID_MAX_COLUMNS, &a, "the width") ||
                !decimal(line, 2, 1, VID_MAX_ROWS, &b, "the height"))
                return false;
            r.width = static_cast<uint8_t>(a);
            r.height = static_cast<uint8_t>(b);
            w->sized = true;
        } else if (key == "fill") {
            if (w->filled) return fail(line, "the fill attribute is given once, before the texts");
            if (!expect_count(line, 2, "fill AA") || !attribute(line, 1, &r.fill_attr, "the fill attribute"))
                return false;
            w->filled = true;
        } else if (key == "border-attr") {
            if (!expect_count(line, 2, "border-attr AA") ||
                !attribute(line, 1, &r.border_attr, "the border attribute"))
                return false;
        } else if (key == "shadow") {
            if (!expect_count(line, 2, "shadow AA (or none)")) return false;
            if (line.tokens[1].text == "none" && !line.tokens[1].quoted)
                r.shadow = 0;
            else if (!attribute(line, 1, &r.shadow, "the shadow attribute"))
                return false;
        } else if (key == "border") {
            if (!expect_count(line, 2, "border single|double|none|\"8 characters\"")) return false;
            const src_token& t = line.tokens[1];
            if (t.quoted) {
                if (t.text.size() != WIN_BORDER_CHARS)
                    return fail(line, "a border is 8 characters: top, top-right, right, bottom-right, "
                                      "bottom, bottom-left, left, top-left");
                if (!storable_text(line, t.text)) return false;
                std::memcpy(r.border, t.text.data(), WIN_BORDER_CHARS);
            } else if (t.text == "single") {
                std::memcpy(r.border, SINGLE, WIN_BORDER_CHARS);
            } else if (t.text == "double") {
                std::memcpy(r.border, DOUBLE, WIN_BORDER_CHARS);
            } else if (t.text == "none") {
                std::memset(r.border, 0, WIN_BORDER_CHARS);
            } else {
                return fail(line, "a border is single, double, none or a string of 8 characters");
            }
        } else if (key == "title") {
            if (!expect_count(line, 3, "title POSITION \"text\"") ||
                !decimal(line, 1, 0, 11, &a, "the title position"))
                return false;
            const src_token& t = line.tokens[2];
            if (!t.quoted) return fail(line, "the title is a string in double quotes");
            if (t.text.size() > WIN_TITLE_MAX) return fail(line, "a title has at most 40 characters");
            if (!storable_text(line, t.text)) return false;
            r.title_pos = static_cast<uint8_t>(a);
            std::memset(r.title, 0, sizeof r.title);
            std::memcpy(r.title, t.text.data(), t.text.size());
        } else if (key == "text") {
            return text_line(line, w);
        } else {
            return fail(line, "unknown line in a window: " + key);
        }
        return true;
    }

    bool text_line(const src_line& line, built_window* w) {
        win_record& r = w->record;
        if (!w->sized) return fail(line, "a window's size comes before its texts");
        long column = 0, row = 0;
        uint8_t attr = 0;
        if (!expect_count(line, 5, "text COLUMN ROW AA \"text\"") ||
            !decimal(line, 1, 1, r.width, &column, "the column") ||
            !decimal(line, 2, 1, r.height, &row, "the row") || !attribute(line, 3, &attr, "the text attribute"))
            return false;
        const src_token& t = line.tokens[4];
        if (!t.quoted) return fail(line, "the text is a string in double quotes");
        if (!storable_text(line, t.text)) return false;
        if (column + static_cast<long>(t.text.size()) - 1 > r.width)
            return fail(line, "the text runs past the window's right edge");
        ensure_cells(w);
        for (size_t i = 0; i < t.text.size(); ++i) {
            uint8_t* cell = w->cells.data() + 2 * ((row - 1) * r.width + (column - 1) + static_cast<long>(i));
            cell[0] = static_cast<uint8_t>(t.text[i]);
            cell[1] = attr;
        }
        return true;
    }

    static void ensure_cells(built_window* w) {
        win_record& r = w->record;
        if (!w->cells.empty()) return;
        w->cells.resize(static_cast<size_t>(r.width) * r.height * 2);
        vid_fill_cells(static_cast<size_t>(r.width) * r.height, ' ', r.fill_attr, w->cells.data());
        w->filled = true;  // the fill cannot change under texts already placed
    }

    static std::unique_ptr<built_window> new_window(uint8_t id) {
        auto w = std::make_unique<built_window>();
        w->record.id = id;
        w->record.x = w->record.y = 1;
        w->record.fill_attr = 0x07;
        w->record.border_attr = 0;
        return w;
    }

    bool finish_window(const src_line& line, built_window* w) {
        if (!w->sized) return fail(line, "the window has no size");
        ensure_cells(w);
        win_record& r = w->record;
        if (r.border_attr == 0) r.border_attr = r.fill_attr;
        r.cells = w->cells.data();
        r.buffer_size = static_cast<uint16_t>(w->cells.size());
        return true;
    }

    bool parse(const std::vector<src_line>& lines, screen_build* s) {
        if (lines.empty() || lines[0].tokens.size() != 1 || lines[0].tokens[0].text != "screen")
            return lines.empty() ? (*error_ = "1: the source is empty", false)
                                 : fail(lines[0], "a screen source starts with the line: screen");
        std::map<int, int> ids;  // id -> line
        built_window* open = nullptr;
        int open_line = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const src_line& line = lines[i];
            const std::string& key = line.tokens[0].text;
            if (open != nullptr) {
                if (key == "end") {
                    if (!expect_count(line, 1, "end") || !finish_window(line, open)) return false;
                    open = nullptr;
                    continue;
                }
                if (key == "window" || key == "background-window")
                    return fail(line, "the window of line " + std::to_string(open_line) + " has no end");
                if (!window_line(line, open)) return false;
                continue;
            }
            long a = 0;
            if (key == "lines") {
                if (!expect_count(line, 2, "lines N") || !decimal(line, 1, 1, VID_MAX_ROWS, &a, "lines"))
                    return false;
                s->lines = a;
            } else if (key == "background") {
                if (!expect_count(line, 3, "background \"C\" AA")) return false;
                const src_token& c = line.tokens[1];
                if (!c.quoted || c.text.size() != 1)
                    return fail(line, "the background character is a string of one character");
                if (!storable_text(line, c.text) ||
                    !attribute(line, 2, &s->background_attr, "the background attribute"))
                    return false;
                s->background_char = static_cast<uint8_t>(c.text[0]);
            } else if (key == "date" || key == "clock" || key == "locks" || key == "file") {
                long column = 0, row = 0, option = 0;
                if (!expect_count(line, 4, "date|clock|locks|file COLUMN ROW OPTION") ||
                    !decimal(line, 1, 0, 255, &column, "the column") ||
                    !decimal(line, 2, 0, 255, &row, "the row") || !decimal(line, 3, 0, 255, &option, "the option"))
                    return false;
                int which = 0;
                while (key != PLACE_NAMES[which]) ++which;
                s->places[which] = {static_cast<uint8_t>(column), static_cast<uint8_t>(row),
                                    static_cast<uint8_t>(option)};
                s->placed = true;
            } else if (key == "background-window") {
                if (s->background) return fail(line, "a screen has one background window");
                if (!expect_count(line, 2, "background-window ID") ||
                    !decimal(line, 1, 0, 255, &a, "the window number"))
                    return false;
                s->background = new_window(static_cast<uint8_t>(a));
                open = s->background.get();
                open_line = line.number;
            } else if (key == "window") {
                if (!expect_count(line, 2, "window ID") || !decimal(line, 1, 1, 255, &a, "the window number"))
                    return false;
                if (ids.count(static_cast<int>(a)) != 0)
                    return fail(line, "window " + std::to_string(a) + " is already defined on line " +
                                          std::to_string(ids[static_cast<int>(a)]));
                ids[static_cast<int>(a)] = line.number;
                s->windows.push_back(new_window(static_cast<uint8_t>(a)));
                open = s->windows.back().get();
                open_line = line.number;
            } else {
                return fail(line, "unknown line: " + key);
            }
        }
        if (open != nullptr) {
            *error_ = std::to_string(open_line) + ": the window has no end";
            return false;
        }
        if (s->placed && !s->background) {
            *error_ = "1: the status-field placements need a background-window";
            return false;
        }
        return true;
    }

private:
    std::string* error_;
};

// --- Dump --------------------------------------------------------------------

std::string number(long v) { return std::to_string(v); }

void dump_window(const scr_window_def& def, const char* opening, std::string* out) {
    *out += std::string(opening) + " " + number(def.id) + "\n";
    *out += "  at " + number(def.x) + " " + number(def.y) + "\n";
    *out += "  size " + number(def.width) + " " + number(def.height) + "\n";
    *out += "  fill " + src_hex(def.fill_attr) + "\n";
    *out += "  border-attr " + src_hex(def.border_attr) + "\n";
    *out += "  shadow " + (def.shadow == 0 ? std::string("none") : src_hex(def.shadow)) + "\n";
    if (std::memcmp(def.border, SINGLE, 8) == 0)
        *out += "  border single\n";
    else if (std::memcmp(def.border, DOUBLE, 8) == 0)
        *out += "  border double\n";
    else if (def.border[0] == 0)
        *out += "  border none\n";
    else
        *out += "  border " + src_quote(std::string(reinterpret_cast<const char*>(def.border), 8)) + "\n";
    if (def.title[0] != 0 || def.title_pos != 0)
        *out += "  title " + number(def.title_pos) + " " + src_quote(def.title) + "\n";

    // The cells as a program shows them, then the runs the writer stores.
    std::vector<uint8_t> cells(static_cast<size_t>(def.width) * def.height * 2);
    vid_fill_cells(static_cast<size_t>(def.width) * def.height, ' ', def.fill_attr, cells.data());
    scr_paint_runs(&def, cells.data());
    win_record r{};
    r.width = def.width;
    r.height = def.height;
    r.fill_attr = def.fill_attr;
    r.cells = cells.data();
    for (const scr_run& run : scr_runs_of_cells(&r))
        *out += "  text " + number(run.column) + " " + number(run.row) + " " + src_hex(run.attribute) + " " +
                src_quote(std::string(reinterpret_cast<const char*>(run.text.data()), run.text.size() - 1)) +
                "\n";
    *out += "end\n";
}

bool damaged(const scr_window_def& def, int place, std::string* error) {
    if (def.head_complete && def.runs_complete) return false;
    *error = "the file ends inside window " + std::to_string(place) + " (number " + std::to_string(def.id) + ")";
    return true;
}

}  // namespace

bool qkf_build_screen(const std::string& source, std::vector<uint8_t>* out, std::string* error) {
    std::vector<src_line> lines;
    if (!src_split(source, &lines, error)) return false;
    screen_build s;
    parser p(error);
    if (!p.parse(lines, &s)) return false;
    out->clear();
    scr_encode_header(static_cast<uint8_t>(s.lines), s.background_char, s.background_attr,
                      s.background ? &s.background->record : nullptr, s.placed ? s.places.data() : nullptr,
                      out);
    for (const auto& w : s.windows) scr_encode_window(&w->record, out);
    return true;
}

bool qkf_dump_screen(const std::vector<uint8_t>& bytes, std::string* out, std::string* error) {
    scr_memory memory{bytes.data(), bytes.size(), 0};
    scr_source source = scr_memory_source(&memory);
    if (bytes.size() < 4) {
        *error = "the file is too short for a screen file header";
        return false;
    }
    const scr_header_def header = scr_decode_header_start(&source);
    *out = "screen\n";
    *out += "lines " + number(header.lines_needed) + "\n";
    *out += "background " + src_quote(std::string(1, static_cast<char>(header.background_char))) + " " +
            src_hex(header.background_attr) + "\n";
    std::string background;
    for (int part = 1;; ++part) {
        const uint8_t flag = scr_decode_flag(&source);
        if (flag == 0) break;
        if (part == 1) {
            scr_window_def def;
            scr_decode_window(&source, &def);
            if (damaged(def, 0, error)) return false;
            dump_window(def, "background-window", &background);
        } else if (part == 2) {
            scr_decode_placements(&source);
            const scr_place places[SCR_PLACEMENTS] = {scr_date_place, scr_clock_place, scr_locks_place,
                                                      scr_file_place};
            for (int i = 0; i < SCR_PLACEMENTS; ++i)
                *out += std::string(PLACE_NAMES[i]) + " " + number(places[i].column) + " " +
                        number(places[i].row) + " " + number(places[i].option) + "\n";
        }
    }
    if (!background.empty()) *out += "\n" + background;
    for (int place = 1; !source.at_end(source.context); ++place) {
        scr_window_def def;
        scr_decode_window(&source, &def);
        if (damaged(def, place, error)) return false;
        *out += "\n";
        dump_window(def, "window", out);
    }
    return true;
}
