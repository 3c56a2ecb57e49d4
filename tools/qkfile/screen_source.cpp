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
#include "tools/qkfile/window_source.h"

namespace {

// Both directions index by this order: parse finds the slot in places by name, and the places
// array in qkf_dump_screen must list its fields in the same sequence.
const char* const PLACE_NAMES[SCR_PLACEMENTS] = {"date", "clock", "locks", "file"};

// Collects the whole screen before a byte is written, because the header takes the background
// window and the placements, which may stand anywhere in the source. The defaults hold for lines
// the source leaves out.
struct screen_build {
    long lines = SCR_FIRST_LINES;
    uint8_t background_char = ' ';
    uint8_t background_attr = 0x07;
    std::unique_ptr<qkf_window> background;
    // Set by the first placement line. From then on all four places go to the writer, and a field
    // the source doesn't name goes as column 0, row 0, option 0.
    bool placed = false;
    std::array<scr_place, SCR_PLACEMENTS> places{};
    // In source order, which is also the order in the file. Holding pointers keeps the open window
    // in parse at a fixed address when the vector grows.
    std::vector<std::unique_ptr<qkf_window>> windows;
};

class parser : public qkf_checker {
public:
    explicit parser(std::string* error) : qkf_checker(error), error_(error) {}

    // Works in two states: with open null a line belongs to the screen, otherwise to the open
    // window until its end line. The first error stops the parse.
    bool parse(const std::vector<src_line>& lines, screen_build* s) {
        if (lines.empty() || lines[0].tokens.size() != 1 || lines[0].tokens[0].text != "screen")
            return lines.empty() ? (*error_ = "1: the source is empty", false)
                                 : fail(lines[0], "a screen source starts with the line: screen");
        std::map<int, int> ids;  // id -> line
        qkf_window* open = nullptr;
        int open_line = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const src_line& line = lines[i];
            const std::string& key = line.tokens[0].text;
            if (open != nullptr) {
                if (key == "end") {
                    // Finishing has to happen before the window is let go: it gives the record its
                    // cells, which qkf_build_screen encodes later.
                    if (!expect_count(line, 1, "end") || !qkf_finish_window(this, line, open)) return false;
                    open = nullptr;
                    continue;
                }
                if (key == "window" || key == "background-window")
                    return fail(line, "the window of line " + std::to_string(open_line) + " has no end");
                if (!qkf_window_line(this, line, open)) return false;
                continue;
            }
            long a = 0;
            if (key == "lines") {
                // The count comes first in each of these chains, since the checks behind it index
                // the tokens without testing that they exist.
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
                // The search needs no bound because this branch is entered only for the four names
                // in PLACE_NAMES.
                int which = 0;
                while (key != PLACE_NAMES[which]) ++which;
                // The limits of 0 to 255 make the casts exact. A second line for the same field
                // replaces the first.
                s->places[which] = {static_cast<uint8_t>(column), static_cast<uint8_t>(row),
                                    static_cast<uint8_t>(option)};
                s->placed = true;
            } else if (key == "background-window") {
                // The background window is kept out of ids, so it may be number 0 or share its
                // number with an ordinary window.
                if (s->background) return fail(line, "a screen has one background window");
                if (!expect_count(line, 2, "background-window ID") ||
                    !decimal(line, 1, 0, 255, &a, "the window number"))
                    return false;
                s->background = qkf_new_window(static_cast<uint8_t>(a));
                open = s->background.get();
                open_line = line.number;
            } else if (key == "window") {
                if (!expect_count(line, 2, "window ID") || !decimal(line, 1, 1, 255, &a, "the window number"))
                    return false;
                // Numbers start at 1 here and must be unique; the map remembers the line so that
                // the message can point to the first definition.
                if (ids.count(static_cast<int>(a)) != 0)
                    return fail(line, "window " + std::to_string(a) + " is already defined on line " +
                                          std::to_string(ids[static_cast<int>(a)]));
                ids[static_cast<int>(a)] = line.number;
                s->windows.push_back(qkf_new_window(static_cast<uint8_t>(a)));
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
        // Can be judged only after the last line, as the background-window may follow the
        // placements. In the file the placements are the second optional part, behind the window.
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
    qkf_dump_window(def, opening, "", out);
}

// True when the window was cut short, in its head or in its text runs. Place 0 is the background
// window, and ordinary windows count from 1.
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
    // Nothing touches *out until the whole source has parsed, so a failed build leaves its old
    // contents alone.
    out->clear();
    // A null pointer tells the writer that the part is absent. The records still point into the
    // windows' cells, so s must live until the last window is encoded.
    scr_encode_header(static_cast<uint8_t>(s.lines), s.background_char, s.background_attr,
                      s.background ? &s.background->record : nullptr, s.placed ? s.places.data() : nullptr,
                      out);
    for (const auto& w : s.windows) scr_encode_window(&w->record, out);
    return true;
}

// Reads in file order: header start, flagged optional parts, then windows to the end of the bytes.
// Text is added to *out along the way, so after false it may hold a partial dump.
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
    // Held back because the file stores this window ahead of the placements, while the dump prints
    // the placement lines first.
    std::string background;
    // A nonzero flag announces another part and 0 ends the list: part 1 is the background window,
    // part 2 the placements.
    for (int part = 1;; ++part) {
        const uint8_t flag = scr_decode_flag(&source);
        if (flag == 0) break;
        if (part == 1) {
            scr_window_def def;
            scr_decode_window(&source, &def);
            if (damaged(def, 0, error)) return false;
            dump_window(def, "background-window", &background);
        } else if (part == 2) {
            // The decoder leaves its result in the library's scr_..._place variables, so they are
            // copied at once, in the order of PLACE_NAMES.
            scr_decode_placements(&source);
            const scr_place places[SCR_PLACEMENTS] = {scr_date_place, scr_clock_place, scr_locks_place,
                                                      scr_file_place};
            for (int i = 0; i < SCR_PLACEMENTS; ++i)
                *out += std::string(PLACE_NAMES[i]) + " " + number(places[i].column) + " " +
                        number(places[i].row) + " " + number(places[i].option) + "\n";
        }
    }
    if (!background.empty()) *out += "\n" + background;
    // No window count is read; windows follow one another until the source is used up.
    for (int place = 1; !source.at_end(source.context); ++place) {
        scr_window_def def;
        scr_decode_window(&source, &def);
        if (damaged(def, place, error)) return false;
        *out += "\n";
        dump_window(def, "window", out);
    }
    return true;
}
