/*
 * Keeps one manual at a time and shows it in a text window above a status window. Opening takes
 * two steps: man_open first only opens the file, and a second call, which man_view makes when
 * needed, reads, checks and lays it out; man_state records how far this has come. man_view then
 * reads keys in a loop and act answers them, mostly by moving the page or top line through
 * man_show_page. That function also records where each line starts and in which attribute, and the
 * scrolling keys and status line depend on this record. The printing reads the same man_viewer.
 */
#include "menus/manual_viewer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/keyboard.h"
#include "base/video.h"
#include "base/window_services.h"
#include "menus/manual_print.h"
#include "menus/manual_views.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"

man_viewer_record man_viewer;
const man_rules man_standard_rules = {0, "Invalid File Name!! -- (NB: The 'CON' device is not permitted)"};
// man_print takes its refusal text for CON through this pointer, so it must not be null.
const man_rules* man_rules_in_use = &man_standard_rules;

namespace {

// P is the sixteenth letter, so Ctrl-P arrives as plain code 16 and act looks for it among the
// keys that are not extended.
constexpr uint8_t KEY_CTRL_P = 16;


const uint8_t STATUS_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
// The text window's lower corners join the status window below it.
const uint8_t TEXT_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xB4, 0xC4, 0xC3, 0xB3, 0xDA};
constexpr uint8_t SHADOW = 8;
const char* const KEY_LINE = "\x18\x19 PgUp, PgDn, Home, End, Ctrl Home, Ctrl End, P(n), C(n), Ctrl P, F1-Help";
const char* const LOADING = "Loading ON-LINE Manual";

// Makes man_init work once: a second run would empty a loaded manual and register man_exit again.
bool initialised = false;

// An odd blank goes to the right: 5 characters in a width of 10 get two blanks before and three
// after.
std::string centred(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text.substr(0, static_cast<size_t>(std::max(width, 0)));
    const size_t left = (static_cast<size_t>(width) - text.size()) / 2;
    std::string out(left, ' ');
    out += text;
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

std::string right_aligned(int value, size_t width) {
    std::string text = std::to_string(value);
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void close_file() {
    if (man_viewer.handle >= 0) dos_close(man_viewer.handle);
    man_viewer.handle = -1;
}

// Leaves the file handle, the file name and man_state as they are; callers deal with those.
void free_manual() {
    man_viewer.manual = man_file{};
    man_viewer.overview_pages = man_screen_table{};
    man_viewer.index_pages = man_screen_table{};
    man_viewer.running = false;
    man_viewer.page = 1;
    man_viewer.top_line = 1;
    man_viewer.overview_page = 1;
    man_viewer.overview_line = 1;
    man_viewer.index_page = 1;
    man_viewer.index_entry = 0;
    man_viewer.index_ref = 0;
}

// Reads the whole open file, checks it and lays out its overview and index.
void load() {
    std::string loading = centred(LOADING, 76);
    win_message_line(nullptr, loading.c_str());
    std::vector<uint8_t> image;
    int64_t length = 0, at = 0;
    // The length is held to 32 bits because dos_read takes a 32-bit count. The second seek is
    // needed because the first leaves the file at its end.
    bool ok = dos_seek(man_viewer.handle, 0, DOS_SEEK_END, &length) == DOS_OK && length >= 0 &&
              length <= static_cast<int64_t>(UINT32_MAX) && dos_seek(man_viewer.handle, 0, DOS_SEEK_SET, &at) == DOS_OK;
    if (ok) {
        image.resize(static_cast<size_t>(length));
        uint32_t done = 0;
        ok = dos_read(man_viewer.handle, image.data(), static_cast<uint32_t>(image.size()), &done) == DOS_OK &&
             done == image.size();
    }
    ok = ok && man_parse(std::move(image), &man_viewer.manual);
    win_message_line(nullptr, "");
    if (!ok) {
        // A manual that does not hold together is not available.
        free_manual();
        close_file();
        man_state = MAN_FAILED;
        return;
    }
    // These start offsets hold for the present screen size; whoever lays out from them later must
    // use the same rows and columns.
    man_viewer.overview_pages = man_overview_table(man_viewer.manual, man_window_rows(), man_window_columns());
    man_viewer.index_pages = man_index_table(man_viewer.manual, man_window_rows(), man_window_columns());
    man_state = MAN_LOADED;
}

// Chapters count from 1 and the number is not checked here, so callers test it first.
int chapter_page(int chapter) { return man_viewer.manual.chapter_pages[chapter]; }

// Shows the page from line 1, unless it is the page shown (then redraws it).
void go_to(int page) {
    // The same page keeps its top line, so a view that returns the page it was given does not lose
    // the reader's place. man_show_page does not set man_viewer.page, so a new page is stored
    // here.
    if (page == man_viewer.page) {
        man_show_page(page, man_viewer.top_line);
    } else {
        man_viewer.page = page;
        man_show_page(page, 1);
    }
}

void act(uint8_t key, bool extended) {
    const man_file& m = man_viewer.manual;
    const int rows = man_window_rows();
    const int page = man_viewer.page;
    const int chapter = man_chapter_of(m, page);
    // Plain and extended keys are kept apart because their codes overlap: on the PC, 80 is both
    // 'P' and the scan code of Down.
    if (!extended) {
        switch (key) {
        case 'P': {
            const int number = man_ask_number("Page", "");
            if (number >= 1 && number <= m.pages) go_to(number);
            return;
        }
        case 'C': {
            const int number = man_ask_number("Chapter", "");
            if (number >= 1 && number <= m.chapters) go_to(chapter_page(number));
            return;
        }
        case KEY_CTRL_P:
            man_print(page);
            return;
        default:
            return;
        }
    }
    switch (key) {
    case KEY_PGUP:
        if (page > 1) go_to(page - 1);
        break;
    case KEY_PGDN:
        if (page < m.pages) go_to(page + 1);
        break;
    case KEY_UP:
        if (man_viewer.top_line > 1) man_show_page(page, man_viewer.top_line - 1);
        break;
    case KEY_DOWN:
        // With 20 rows and 25 lines the top line can reach 6, since 5 + 20 is still within 25. End
        // arrives at the same 6 by 25 - 20 + 1.
        if (man_viewer.top_line + rows <= man_viewer.line_count) man_show_page(page, man_viewer.top_line + 1);
        break;
    case KEY_HOME:
        man_show_page(page, 1);
        break;
    case KEY_END:
        man_show_page(page, std::max(1, man_viewer.line_count - rows + 1));
        break;
    case KEY_CTRL_PGUP:
        if (chapter > 1) go_to(chapter_page(chapter - 1));
        break;
    case KEY_CTRL_PGDN:
        if (chapter < m.chapters) go_to(chapter_page(chapter + 1));
        break;
    case KEY_CTRL_HOME:
        if (m.chapters >= 1) go_to(chapter_page(1));
        break;
    case KEY_CTRL_END:
        if (m.chapters >= 1) go_to(chapter_page(m.chapters));
        break;
    case KEY_F1:
        man_commands_help();
        break;
    case KEY_F7:
    case KEY_F8:
    case KEY_F9: {
        int chosen = page;
        if (key == KEY_F8) {
            chosen = man_overview_view(page);
        } else {
            std::string topic;
            if (key == KEY_F7) {
                man_xref_pick(&topic, man_viewer.cross_references);
                // The item is "A - topic": the topic follows its letter.
                topic = topic.size() > 4 ? topic.substr(4) : "";
                // With F7 an empty topic means nothing was picked, and the page stays. With F9 the
                // empty topic is passed on to the index view.
                if (topic.empty()) break;
            }
            man_index_key_line();
            chosen = man_index_view(topic, page);
            man_key_line();
        }
        go_to(chosen);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Of 25 rows this leaves 20: the text takes rows 2 to 21 and the status window rows 23 and 24.
// Rows 1, 22 and 25 are borders, with 22 shared by both windows.
int man_window_rows() { return vid_rows - 5; }
int man_window_columns() { return vid_columns - 2; }

// True as soon as the file is open. Its contents are checked only on loading, so man_view may
// still find no usable manual.
bool man_available() { return man_state == MAN_LOADED || man_state == MAN_OPENED; }

void man_init() {
    if (initialised) return;
    initialised = true;
    kbd_init();
    vid_init();
    free_manual();
    man_install_hooks();
    std::atexit(man_exit);
}

void man_open(const char* name) {
    // The file is open but unread, so this call loads it and ignores the name.
    if (man_state == MAN_OPENED) {
        load();
        return;
    }
    if (man_state == MAN_LOADED) {
        free_manual();
        close_file();
    }
    man_state = MAN_NONE;
    man_viewer.file_name = name != nullptr ? name : "";
    char found[DOS_PATH_MAX] = {};
    // An empty result makes the name be tried as it was given.
    win_services_search(found, man_viewer.file_name.c_str(), win_services_search_list());
    const std::string path = found[0] != '\0' ? found : man_viewer.file_name;
    int16_t handle = -1;
    // Read only, sharing with every other station: the manual is never written.
    if (dos_open(path.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) == DOS_OK) {
        man_viewer.handle = handle;
        man_state = MAN_OPENED;
    } else {
        man_state = MAN_FAILED;
    }
}

void man_exit() {
    // The file stays open while a manual is loaded. free_manual does not change man_state, so the
    // next test still sees MAN_LOADED and closes it.
    if (man_state == MAN_LOADED) free_manual();
    if (man_state == MAN_LOADED || man_state == MAN_OPENED) close_file();
    man_state = MAN_NONE;
}

// Only visible characters use up width; attribute codes are copied whole. At width 10, "AB" with a
// repeat of 12 'x' becomes "AB" with a repeat of 8, and "AB" alone gets a repeat of 8 blanks.
// Counts are stored in one byte, so the width must not exceed 255.
std::string man_fit(const std::string& coded, int width) {
    std::string out;
    int visible = 0;
    for (size_t i = 0; i < coded.size() && visible < width; ++i) {
        const auto b = static_cast<uint8_t>(coded[i]);
        if (b == MAN_CODE && i + 2 < coded.size() + 0 && static_cast<uint8_t>(coded[i + 1]) == MAN_CODE_ATTRIBUTE) {
            out.append(coded, i, 3);
            i += 2;
        } else if (b == MAN_CODE && i + 3 < coded.size() && static_cast<uint8_t>(coded[i + 1]) == MAN_CODE_REPEAT) {
            const int n = std::min<int>(static_cast<uint8_t>(coded[i + 2]), width - visible);
            if (n > 0) {
                // man_put_line hands the result on as a C string, which a zero byte would end
                // early, so a blank takes its place.
                const char c = coded[i + 3] == '\0' ? ' ' : coded[i + 3];
                out += {static_cast<char>(MAN_CODE), static_cast<char>(MAN_CODE_REPEAT), static_cast<char>(n), c};
            }
            visible += n;
            i += 3;
        } else if (b == MAN_CODE) {
            break;  // a code cut short: nothing more of the line
        } else {
            out += b == 0 ? ' ' : static_cast<char>(b);
            ++visible;
        }
    }
    if (visible < width)
        out += {static_cast<char>(MAN_CODE), static_cast<char>(MAN_CODE_REPEAT), static_cast<char>(width - visible), ' '};
    return out;
}

uint8_t man_attribute_after(const std::string& coded, uint8_t attribute) {
    for (size_t i = 0; i + 2 < coded.size(); ++i) {
        if (static_cast<uint8_t>(coded[i]) != MAN_CODE) continue;
        if (static_cast<uint8_t>(coded[i + 1]) == MAN_CODE_ATTRIBUTE) attribute = static_cast<uint8_t>(coded[i + 2]);
        // Skips the rest of the code so that its bytes are not read as another one: with the
        // loop's own step, four bytes for a repeat and three otherwise.
        i += static_cast<uint8_t>(coded[i + 1]) == MAN_CODE_REPEAT ? 3 : 2;
    }
    return attribute;
}

void man_put_line(const std::string& coded, uint8_t attribute, int column, int row, win_record* window) {
    if (window == nullptr) return;
    // In a window 78 wide, column 3 leaves 76 characters. The padding of man_fit overwrites what
    // stood in the rest of the row.
    const std::string fitted = man_fit(coded, window->width - column + 1);
    win_write(fitted.c_str(), attribute, column, row, window);
}

void man_show_page(int page, int top_line) {
    const man_file& m = man_viewer.manual;
    win_record* w = man_viewer.text_window;
    const std::vector<man_string> strings = man_page_strings(m, page);
    man_viewer.line_count = 0;
    man_viewer.cross_references.clear();
    std::memset(man_viewer.line_offsets, 0, sizeof man_viewer.line_offsets);
    // Each page starts in the window's attribute; an attribute code carries
    // on to the lines below it.
    uint8_t attribute = MAN_WINDOW_ATTRIBUTE;
    for (size_t k = 0; k < strings.size(); ++k) {
        if (k + 1 == strings.size()) {
            man_viewer.cross_references = man_string_text(m, strings[k]);
            break;
        }
        // Further lines are passed over, but the loop must go on, as the cross references are the
        // last string.
        if (man_viewer.line_count == MAN_PAGE_LINES) continue;
        ++man_viewer.line_count;
        // Lines count from 1. The place kept is one before the text's own offset, as man_string_at
        // is given it below.
        man_viewer.line_offsets[man_viewer.line_count] = strings[k].offset - 1;
        // Kept from before the line's own codes, so that drawing can begin at any line without
        // going through those above.
        man_viewer.line_attributes[man_viewer.line_count] = attribute;
        attribute = man_attribute_after(man_string_text(m, strings[k]), attribute);
    }
    man_viewer.top_line = std::max(1, top_line);
    // Without a window the line record is still brought up to date; only the drawing is left out.
    if (w == nullptr) return;
    const int rows = man_window_rows();
    const std::string blank = man_fit("", w->width);
    for (int r = 1; r <= rows; ++r) {
        const int line = man_viewer.top_line + r - 1;
        if (line <= man_viewer.line_count) {
            man_string s;
            man_string_at(m, man_viewer.line_offsets[line], m.page_offsets[page + 1], &s);
            man_put_line(man_string_text(m, s), man_viewer.line_attributes[line], 1, r, w);
        } else {
            win_write(blank.c_str(), MAN_WINDOW_ATTRIBUTE, 1, r, w);
        }
    }
}

std::string man_status_text(int page, bool above, bool below, int width) {
    const man_file& m = man_viewer.manual;
    std::string line(static_cast<size_t>(std::max(width, 0)), ' ');
    const std::string chapter_text =
        "Chapter" + right_aligned(man_chapter_of(m, page), 4) + ", [" + std::to_string(m.chapters) + "]";
    const std::string page_text = "Page" + right_aligned(page, 4) + ", [" + std::to_string(m.pages) + "]";
    std::string more = "  More Text On This Page  ";
    if (above) more.front() = '\x18';
    if (below) more.back() = '\x19';
    if (!above && !below) more.assign(more.size(), ' ');
    const int left_end = 1 + static_cast<int>(chapter_text.size());            // columns 2.. (0-based 1..)
    const int right_start = width - 2 - static_cast<int>(page_text.size());    // ends two columns before the edge
    if (right_start < left_end) return line;
    line.replace(1, chapter_text.size(), chapter_text);
    line.replace(static_cast<size_t>(right_start), page_text.size(), page_text);
    // At width 78, with 12 chapters and 120 pages, the chapter text ends before 18 and the page
    // text starts at 61. The gap of 43 holds the 26 characters of the notice, which go in at 18 +
    // 8 = 26. In a smaller gap the notice is left out.
    const int gap = right_start - left_end;
    if (gap >= static_cast<int>(more.size()))
        line.replace(static_cast<size_t>(left_end + (gap - static_cast<int>(more.size())) / 2), more.size(), more);
    return line;
}

void man_status_line(int page, bool above, bool below) {
    win_record* w = man_viewer.status_window;
    if (w == nullptr) return;
    const std::string text = man_status_text(page, above, below, w->width);
    man_put_line(text, MAN_STATUS_ATTRIBUTE, 1, 1, w);
}

void man_key_line() {
    win_record* w = man_viewer.status_window;
    if (w == nullptr) return;
    man_put_line(centred(KEY_LINE, w->width), MAN_KEY_LINE_ATTRIBUTE, 1, 2, w);
}

bool man_check_page(const char* text) {
    const int n = man_number_of(text != nullptr ? text : "");
    return n >= 1 && n <= man_viewer.manual.pages;
}

bool man_check_chapter(const char* text) {
    const int n = man_number_of(text != nullptr ? text : "");
    return n >= 1 && n <= man_viewer.manual.chapters;
}

void man_view() {
    if (man_state == MAN_OPENED) man_open(man_viewer.file_name.c_str());
    // The running flag keeps the viewer from being started again inside itself.
    if (man_state != MAN_LOADED || man_viewer.running) return;
    man_viewer.running = true;
    const int columns = man_window_columns();
    const int rows = man_window_rows();
    if (!win_open(0, 2, static_cast<int16_t>(vid_rows - 2), static_cast<uint8_t>(columns), 2, MAN_WINDOW_ATTRIBUTE,
                  MAN_WINDOW_ATTRIBUTE, SHADOW, STATUS_BORDER, 1, "")) {
        man_viewer.running = false;
        return;
    }
    // win_top is the window just opened, so it is copied before the next win_open changes it.
    man_viewer.status_window = win_top;
    if (!win_open(0, 2, 2, static_cast<uint8_t>(columns), static_cast<uint8_t>(rows), MAN_WINDOW_ATTRIBUTE,
                  MAN_WINDOW_ATTRIBUTE, 0, TEXT_BORDER, 1, man_viewer.manual.title.c_str())) {
        win_close(&man_viewer.status_window);
        man_viewer.running = false;
        return;
    }
    man_viewer.text_window = win_top;
    win_set_visible(1, man_viewer.status_window);
    // Shown after the status window because the two share a border row, where this window's
    // joining corners should be seen.
    win_set_visible(1, man_viewer.text_window);
    man_key_line();
    man_show_page(man_viewer.page, 1);
    while (true) {
        // While keys are waiting, the status line and the refresh are skipped, so held keys do not
        // pile up behind the drawing.
        if (!kbd_poll_hook()) {
            man_status_line(man_viewer.page, man_viewer.top_line > 1,
                            man_viewer.top_line + rows <= man_viewer.line_count);
            win_refresh(man_viewer.text_window);
        }
        const uint8_t key = kbd_upcase(kbd_read_hook());
        // Belongs to the key just read, so it is taken before act can read others.
        const bool extended = kbd_last_extended != 0;
        if (key == KEY_ESC && !extended) break;
        act(key, extended);
    }
    win_close(&man_viewer.text_window);
    win_close(&man_viewer.status_window);
    man_viewer.running = false;
}
