/*
 * Adapts the main library's video and window routines to length-prefixed texts and the utility
 * rules. Start-up runs the library's own set-up first, then measures the screen, reads the
 * switches again and builds the video state and window stack from the result. Toggling the line
 * count rebuilds that state and redraws the windows, keeping the cursor and snow setting. The text
 * wrappers either pass the bytes after the length byte with an explicit size or convert to a C
 * string first.
 */
#include "utilrt/base/windows.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/cursor.h"
#include "base/screen_files.h"
#include "base/command_line.h"
#include "platform/video.h"
#include "utilrt/base/base_rules.h"
#include "utilrt/base/profile.h"

namespace ut {

namespace {

constexpr int SHORT_MODE_ROWS = 25;
constexpr uint8_t CONSOLE_NORMAL = 7;

int terminal_rows() { return bios_screen_rows(); }

// Guards only the second half of vid_init; the main library's set-up is called each time.
bool g_video_done = false;

int open_counted_window(const scr_window_def& d) {
    return win_open(d.id, d.x, d.y, d.width, d.height, d.fill_attr, d.border_attr, d.shadow, d.border, d.title_pos,
                    pstr(d.title));
}

const scr_window_ops k_counted_ops = {open_counted_window, true};

} // namespace

uint8_t vid_font8x8 = 0;
int (*vid_tall_rows)() = terminal_rows;

void vid_parse_switches() {
    std::vector<std::string> upper;
    for (int i = 0; i < arg_count(); ++i) {
        std::string u = arg_value(i);
        for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upper.push_back(u);
    }
    std::vector<const char*> argv;
    // These pointers borrow the strings in upper, which must stay unchanged until the parse below
    // has returned. They are collected in a second loop because growing upper could move its
    // strings.
    for (const std::string& a : upper) argv.push_back(a.c_str());
    // Cleared first so that a setting left by an earlier parse does not survive this one.
    vid_lcd = 0;
    ::vid_parse_switches(static_cast<int>(argv.size()), argv.data());
}

void vid_init() {
    // The main library's set-up, once for the process, so that its own
    // modules find the video started and never start it again; its cursor,
    // shared-block and keyboard start-ups have run already in this
    // runtime's order (utilrt/base/start_up.h) and do nothing here.
    if (base_rules_in_force() != rt_profile::utility) base_rules_install(rt_profile::utility);
    ::vid_init();
    if (g_video_done) return;
    g_video_done = true;
    // Starting values for the query below, which is given the address of each.
    uint8_t mode = 3, attribute = CONSOLE_NORMAL;
    int columns = VID_MAX_COLUMNS, rows = SHORT_MODE_ROWS;
    vid_text_info(&mode, &columns, &rows, &attribute);
    // 25 rows leave the flag at 0; 43 or 50 set it to 1.
    vid_font8x8 = rows > SHORT_MODE_ROWS ? 1 : 0;
    // The switches again, each argument upper-cased.
    vid_parse_switches();
    // Comes after the switches because it takes vid_lcd, which they may change.
    vid_setup_state(vid_mode_at_start, columns, rows, bios_screen_memory(), vid_lcd);
    win_setup_stack();
}

void vid_restore_exit() { ::vid_restore_exit(); }

void vid_toggle_lines() {
    cur_record cursor{};
    // The cursor is read before the mode is set, so that its shape can be put back once the
    // windows are redrawn.
    cur_control(CUR_READ, &cursor);
    const uint8_t snow = vid_snow;
    vid_font8x8 = vid_font8x8 ? 0 : 1;
    bios_set_video_mode(bios_video_mode());
    bios_set_text_attribute(CONSOLE_NORMAL);
    // The row count is asked for only after the mode has been set. vid_tall_rows is a replaceable
    // hook, so its answer is still limited below.
    int rows = vid_font8x8 ? vid_tall_rows() : SHORT_MODE_ROWS;
    // Never more rows than screen memory holds.
    if (rows > bios_screen_rows()) rows = bios_screen_rows();
    vid_setup_state(vid_mode_at_start, vid_columns, rows, bios_screen_memory(), vid_lcd);
    // Restores the saved value, whatever the set-up call left there.
    vid_snow = snow;
    // The image is fitted to the new number of rows before the windows are drawn into it.
    win_fit_image();
    win_redraw_all();
    cur_control(CUR_SET_SHAPE, &cursor);
}

size_t vid_put_coded_text(int column, int row, uint8_t attribute, int direction, int line_width, size_t limit,
                          uint8_t* destination, const pstr& text) {
    return vid_put_coded_run(column, row, attribute, direction, line_width, limit, destination, text.bytes + 1,
                             static_cast<size_t>(text.size()), true);
}

size_t vid_put_attr_run(int column, int row, uint8_t attribute, int direction, int line_width, size_t limit,
                        uint8_t* destination, size_t count) {
    // The repeat count is a single byte, so a count of 300 is sent as 255. The closing 0 belongs
    // to the run: sizeof code passes all four bytes.
    const uint8_t code[] = {VID_CODE, VID_CODE_REPEAT, static_cast<uint8_t>(count > 255 ? 255 : count), 0};
    return vid_put_coded_run(column, row, attribute, direction, line_width, limit, destination, code, sizeof code,
                             true);
}

int win_open(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height, uint8_t fill_attr, uint8_t border_attr,
             uint8_t shadow, const uint8_t border[WIN_BORDER_CHARS], uint8_t title_pos, const pstr& title) {
    // The free-memory test is the main library's window opener's, under this
    // runtime's rules (utilrt/base/base_rules.h).
    const std::string t = pstr_c(title).substr(0, UT_TITLE_MAX);
    return ::win_open(id, x, y, width, height, fill_attr, border_attr, shadow, border, title_pos, t.c_str());
}

void win_write(const pstr& text, uint8_t attribute, int column, int row, win_record* window) {
    ::win_write_run(text.bytes + 1, static_cast<size_t>(text.size()), true, attribute, column, row, window);
}

int win_read_cells(int column, int row, int count, pstr* characters, pstr* attributes, win_record* window) {
    char c[VID_MAX_COLUMNS + 1], a[VID_MAX_COLUMNS + 1];
    // Keeps the read within the two local buffers, which have one byte more than the widest row.
    if (count > VID_MAX_COLUMNS) count = VID_MAX_COLUMNS;
    const int n = ::win_read_cells(column, row, count, c, a, window);
    *characters = pstr(std::string_view(c, static_cast<size_t>(n)));
    *attributes = pstr(std::string_view(a, static_cast<size_t>(n)));
    // The number of cells the library reports, which is also the length given to both texts.
    return n;
}

void win_set_view(int a, int b, int c, int d, win_record* window) { ::win_resize(a, b, c, d, window); }

void win_set_fill_attr(uint8_t attribute, win_record* window) { ::win_recolour_fill(attribute, window); }

size_t win_visible_length(const pstr& text) {
    // Measures the cells the text takes on screen, which can differ from its byte count when it
    // holds codes.
    return vid_coded_run_cells(text.bytes + 1, static_cast<size_t>(text.size()), true);
}

void win_message_line(const win_record* reference, const pstr& text) {
    ::win_message_line(reference, pstr_c(text).c_str());
}

// Windows read from a file are opened through k_counted_ops, so their titles take the same path as
// win_open here.
void scr_read_window(int16_t handle, win_record** target) { scr_read_file_window(handle, target, k_counted_ops); }

// Leaves g_video_done alone, so a later vid_init still skips its second half.
void vid_reset_for_tests() {
    vid_font8x8 = bios_screen_rows() > SHORT_MODE_ROWS ? 1 : 0;
    vid_tall_rows = terminal_rows;
}

} // namespace ut
