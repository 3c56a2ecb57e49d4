#include "apps/recovery/common/set_run.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/windows.h"
#include "engine/engine_state.h"

namespace {

constexpr int COUNT_COLUMN = 14;
constexpr int BAR_COLUMN = 24;
constexpr int HINT_ROW = 23;
constexpr int HINT_WIDTH = 78;

win_record* run_window = nullptr;
int run_row = 0;

void write_count(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%6ld", static_cast<long>(value));
    win_write(text, 0, COUNT_COLUMN, run_row, run_window);
}

void show_progress(fix_file_run& run, int32_t record, int32_t records) {
    (void)run;
    char bar[FIX_BAR_WIDTH + 1];
    fix_progress_bar(bar, record, records);
    win_write(bar, 0, BAR_COLUMN, run_row, run_window);
    if (record > 0) write_count(record);
}

void show_pass_done(fix_file_run& run, int32_t records) { write_count(records - run.counts.memo_counted); }

}  // namespace

bool fix_open_files(const fix_set& set, fix_choice& choice, const char* directory) {
    bool any = false;
    for (int f = 1; f <= set.file_count && f <= FIX_FILE_COUNT; ++f) {
        if (!choice.selected[f]) continue;
        char name[FIX_PATH_BUFFER];
        rec_file_block block{};
        const int rf = set.report_file[f];
        if (fix_path_of(name, directory, rpt_file_names[rf][0])) rec_open_file(&block, name, rpt_record_lengths[rf]);
        if (eng_ok == 0 || !fix_path_of(name, directory, rpt_file_names[rf][0])) {
            choice.selected[f] = 0;  // quietly left out
            continue;
        }
        rec_close_file(&block);
        any = true;
    }
    return any;
}

fix_set_outcome fix_run_set(const fix_set& set, fix_choice& choice, const char* directory, win_record* window) {
    if (!fix_open_files(set, choice, directory)) return fix_set_outcome::open_failed;
    const fix_hooks saved = fix_run_hooks;
    fix_run_hooks.progress = show_progress;
    fix_run_hooks.pass_done = show_pass_done;
    run_window = window;
    run_row = 1;
    win_write(FIX_TEXT_HEADING, 0, 1, 1, window);
    fix_set_outcome outcome = fix_set_outcome::completed;
    for (int f = 1; f <= set.file_count && f <= FIX_FILE_COUNT && outcome == fix_set_outcome::completed; ++f) {
        if (!choice.selected[f]) continue;
        std::string hint(size_t((HINT_WIDTH - std::strlen(FIX_TEXT_ABORT_HINT)) / 2), ' ');
        hint += FIX_TEXT_ABORT_HINT;
        hint.resize(HINT_WIDTH, ' ');
        win_write(hint.c_str(), 0, 1, HINT_ROW, window);
        ++run_row;
        win_write(rpt_file_names[set.report_file[f]][0], 0, 1, run_row, window);
        switch (fix_repair_file(set, f, directory, choice.purge == 'Y')) {
        case fix_outcome::repaired:
            if (choice.purge == 'Y') {
                char status[80];
                fix_status_text(status, fix_last_counts);
                win_write(status, 0, BAR_COLUMN, run_row, window);
            }
            break;
        case fix_outcome::not_opened:
            break;
        case fix_outcome::open_failed:
            outcome = fix_set_outcome::open_failed;
            break;
        case fix_outcome::create_failed:
            outcome = fix_set_outcome::create_failed;
            break;
        case fix_outcome::aborted:
            outcome = fix_set_outcome::aborted;
            break;
        case fix_outcome::replace_failed:
            outcome = fix_set_outcome::replace_failed;
            break;
        }
    }
    fix_run_hooks = saved;
    run_window = nullptr;
    return outcome;
}
