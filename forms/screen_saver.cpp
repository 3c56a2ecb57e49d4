#include "forms/screen_saver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/numbers.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/field_editor.h"
#include "forms/file_chooser.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"
#include "platform/clock.h"

int16_t ssv_delay = SSV_DEFAULT_DELAY;
double ssv_idle_start = 0;
void (*ssv_draw_hook)() = nullptr;
const ssv_rules* ssv_rules_in_use = nullptr;

namespace {

constexpr uint8_t BLANK_ATTRIBUTE = VID_BRIGHT_WHITE;

void clear_screen() {
    const size_t cells = static_cast<size_t>(vid_columns) * static_cast<size_t>(vid_rows);
    vid_fill_cells(cells, ' ', vid_stored_attr(BLANK_ATTRIBUTE, vid_screen), vid_screen);
}

// Days from 1 January 1970 to the date (proleptic Gregorian).
int64_t days_since_epoch(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

uint32_t seed_now() {
    if (ssv_rules_in_use != nullptr && ssv_rules_in_use->seed != nullptr) return ssv_rules_in_use->seed();
    clock_wall_time now{};
    clock_wall(&now);
    const int64_t seconds = days_since_epoch(now.year, now.month, now.day) * 86400 +
                            now.hour * 3600 + now.minute * 60 + now.second;
    return static_cast<uint32_t>(seconds % SSV_SEED_MODULUS);
}

bool room_for_copy(size_t bytes) {
    if (ssv_rules_in_use != nullptr && ssv_rules_in_use->room_for_copy != nullptr)
        return ssv_rules_in_use->room_for_copy(bytes);
    return bytes <= UINT16_MAX && mem_largest_block(static_cast<uint16_t>(bytes)) == bytes;
}

void* alloc_copy(size_t bytes) {
    if (ssv_rules_in_use != nullptr && ssv_rules_in_use->alloc_copy != nullptr)
        return ssv_rules_in_use->alloc_copy(bytes);
    return mem_alloc(static_cast<uint16_t>(bytes));
}

void free_copy(void* copy) {
    if (ssv_rules_in_use != nullptr && ssv_rules_in_use->free_copy != nullptr) {
        ssv_rules_in_use->free_copy(copy);
    } else {
        mem_free(copy);
    }
}

int32_t read_delay(const char* text) {
    if (ssv_rules_in_use != nullptr && ssv_rules_in_use->read_number != nullptr)
        return ssv_rules_in_use->read_number(text);
    return str_to_long(text);
}

void write_centred(const char* text, int row, win_record* box) {
    char line[VID_MAX_COLUMNS + 1];
    str_centre(line, text, box->width);
    win_write(line, 0, 1, row, box);
}

// Moves the box one cell at a time to the target, pausing after each step.
void glide(win_record* box, int column, int row) {
    while (box->x != column) {
        const int16_t before = box->x;
        win_move_step(box->x < column ? WIN_RIGHT : WIN_LEFT, box);
        if (box->x == before) break;
        snd_delay(SSV_COLUMN_STEP_MS);
    }
    while (box->y != row) {
        const int16_t before = box->y;
        win_move_step(box->y < row ? WIN_DOWN : WIN_UP, box);
        if (box->y == before) break;
        snd_delay(SSV_ROW_STEP_MS);
    }
}

}  // namespace

void ssv_init() {
    static bool done = false;
    if (done) return;
    done = true;
    kbd_init();
    ssv_delay = SSV_DEFAULT_DELAY;
    kbd_activity = 1;
    ssv_draw_hook = ssv_draw;
    kbd_idle_hook = ssv_idle;
}

void ssv_idle() {
    // The keyboard guards its idle hook against re-entry; a direct call
    // made while the saver runs (its drawing polls keys) must not start a
    // second one.
    static bool running = false;
    if (running || ssv_delay < 1 || ssv_draw_hook == nullptr || vid_screen == nullptr) return;
    if (kbd_activity) {
        kbd_activity = 0;
        ssv_idle_start = dt_seconds_now();
        return;
    }
    const bool fractional = ssv_rules_in_use != nullptr && ssv_rules_in_use->fractional_idle;
    // Both times are whole hundredths of a second; their difference is
    // taken back to whole hundredths before it is cut, or 11.36 - 5.36
    // (5.999...) would count as 5 seconds.
    const double elapsed = std::round((dt_seconds_now() - ssv_idle_start) * 100) / 100;
    const double idle = fractional ? elapsed : std::trunc(elapsed);
    if (std::fabs(idle) <= ssv_delay) return;
    const size_t bytes = static_cast<size_t>(vid_rows) * static_cast<size_t>(vid_columns) * 2;
    if (!room_for_copy(bytes)) return;

    cur_record cursor{};
    cur_control(CUR_READ, &cursor);
    uint8_t* copy = static_cast<uint8_t*>(alloc_copy(bytes));
    if (copy == nullptr) return;
    std::memcpy(copy, vid_screen, bytes);
    clear_screen();

    running = true;
    ssv_draw_hook();
    kbd_activity = 1;
    kbd_read_hook();  // the key that woke the screen reaches no caller
    running = false;

    clear_screen();
    std::memcpy(vid_screen, copy, bytes);
    free_copy(copy);
    cur_control(CUR_MOVE, &cursor);
    cur_control(CUR_SET_SHAPE, &cursor);
}

void ssv_draw() {
    const int width = static_cast<int>(std::max({size_t(11), std::strlen(SSV_LINE_1),
                                                 std::strlen(SSV_LINE_2)}));
    if (!msg_open_window(0, 2, 2, static_cast<uint8_t>(width + 2), 3, fch_box_fill, fch_box_border, 0,
                         FCH_SINGLE_BORDER, 1, "")) {
        return;
    }
    win_record* box = win_top;
    win_restore_from_image = 0;
    write_centred(SSV_LINE_1, 2, box);
    write_centred(SSV_LINE_2, 3, box);
    win_set_visible(1, box);

    std::minstd_rand random(seed_now());
    const int column_span = std::max(1, vid_columns - box->width - 3);
    const int row_span = std::max(1, vid_rows - box->height - 3);
    while (!kbd_poll_hook()) {
        const int column = static_cast<int>(random() % static_cast<unsigned>(column_span)) + 2;
        const int row = static_cast<int>(random() % static_cast<unsigned>(row_span)) + 2;
        glide(box, column, row);
        for (int turn = 0; turn < SSV_CLOCK_TURNS; ++turn) {
            if (kbd_poll_hook()) break;
            char time[16];
            write_centred(dt_time_text(time, 2), 1, box);
            snd_delay(SSV_CLOCK_MS);
        }
    }
    win_restore_from_image = 1;
    win_close(&box);
}

int ssv_check_delay(const char* text) {
    const int32_t delay = read_delay(text);
    return delay == 0 || (delay >= SSV_MIN_DELAY && delay <= SSV_MAX_DELAY) ? 1 : 0;
}

int16_t ssv_ask_delay() {
    char initial[16];
    str_format_long(initial, ssv_delay, 3);
    const char library_picture[] = {'3', pic_chars.digit, '\0'};
    const char* picture = ssv_rules_in_use != nullptr && ssv_rules_in_use->delay_picture != nullptr
                              ? ssv_rules_in_use->delay_picture
                              : library_picture;
    char answer[256];
    msg_prompt_value(answer, 'N', SSV_PROMPT_TITLE, initial, picture, "", ssv_check_delay,
                     str_no_help);
    if (fld_exit_key != KEY_ESC) ssv_delay = static_cast<int16_t>(read_delay(answer));
    return ssv_delay;
}
