/*
 * Claims the chosen files of a set, repairs them one after another and reports each in a row of
 * the program's window. fix_open_files comes first: it fills the hold, names each file it cannot
 * have and takes that file out of the choice. fix_run_set then works through what is left with the
 * same choice and hold, and releases the hold at its end. The two share fix_not_processed, which
 * the first clears and fills and the second adds to and prints. The progress hooks carry no
 * window, so they find their place through run_window and run_row.
 */
#include "apps/recovery/common/set_run.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/sound.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/message_boxes.h"

std::vector<fix_left_out> fix_not_processed;

namespace {

constexpr int COUNT_COLUMN = 14;
constexpr int BAR_COLUMN = 24;
constexpr int HINT_ROW = 23;
constexpr int HINT_WIDTH = 78;
constexpr int ROW_TEXT_WIDTH = 55;  // columns 24 to 78 of a file's row
constexpr int BOX_TEXT_WIDTH = 74;
constexpr double BOX_SECONDS = 4.0;

win_record* run_window = nullptr;
int run_row = 0;

// Six places, right-aligned, so a new count covers the one before it: 42 is written as four blanks
// and the two digits.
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
    // At record 0 the bar is redrawn but the count already in the row stays.
    if (record > 0) write_count(record);
}

// The closing count leaves out what the run tallied in memo_counted: 10 records with 3 of those
// show as 7.
void show_pass_done(fix_file_run& run, int32_t records) { write_count(records - run.counts.memo_counted); }

void error_box(const std::string& text) {
    snd_beep(1);
    msg_show(FIX_TEXT_ERROR, text.substr(0, BOX_TEXT_WIDTH).c_str(), BOX_SECONDS);
}

void note_left_out(const std::string& file, const std::string& reason) { fix_not_processed.push_back({file, reason}); }

// The row of a file: its name, then the text at the bar's place.
void write_row(const char* name, const std::string& text) {
    ++run_row;
    win_write(name, 0, 1, run_row, run_window);
    // Cut or padded to exactly 55 characters, so the text also wipes whatever bar or status stood
    // in the row.
    std::string shown = text.substr(0, ROW_TEXT_WIDTH);
    shown.resize(ROW_TEXT_WIDTH, ' ');
    win_write(shown.c_str(), 0, BAR_COLUMN, run_row, run_window);
}

std::string cut_notes_text(const std::vector<std::string>& names) {
    std::string text = FIX_TEXT_NOTES_CUT;
    for (size_t n = 0; n < names.size(); ++n) {
        const std::string next = (n == 0 ? "" : ", ") + names[n];
        // Eight characters are kept free for an ending such as " +2 more". The heading takes 31 of
        // the 66 left, so of five names with 10 characters each three fit (31, 41, 53, 65) and the
        // ending counts the other two.
        if (text.size() + next.size() > size_t(BOX_TEXT_WIDTH) - 8) {
            text += " +" + std::to_string(names.size() - n) + " more";
            break;
        }
        text += next;
    }
    return text;
}

}  // namespace

std::string fix_dos_error_text(uint16_t error) { return "DOS Error " + std::to_string(error); }

fix_open_result fix_open_files(const fix_set& set, fix_choice& choice, const char* directory, fix_set_hold& hold) {
    fix_not_processed.clear();
    // On any result but taken, fix_take_set has already let everything go; only the refused name
    // and error remain in the hold for the message.
    switch (fix_take_set(set, choice.selected, directory, hold)) {
    case fix_take_result::taken:
        break;
    case fix_take_result::recovery_running:
        error_box(FIX_TEXT_RECOVERY_RUNNING);
        return fix_open_result::recovery_running;
    case fix_take_result::lock_failed:
        error_box(FIX_TEXT_CANNOT_OPEN + hold.refused_name + " - " + fix_dos_error_text(hold.refused_error));
        // A lock that cannot be opened or made gives the caller the same result as a lock held
        // elsewhere; the box alone tells them apart.
        return fix_open_result::recovery_running;
    case fix_take_result::in_use:
        error_box(hold.refused_name + FIX_TEXT_IN_USE);
        return fix_open_result::in_use;
    case fix_take_result::unfinished:
        error_box(FIX_TEXT_UNFINISHED + hold.refused_name + " - " + fix_dos_error_text(hold.refused_error));
        return fix_open_result::unfinished;
    }
    bool any = false;
    for (int f = 1; f <= set.file_count && f <= FIX_FILE_COUNT; ++f) {
        if (!choice.selected[f]) continue;
        const fix_file_hold& file = hold.files[f];
        if (file.held) {
            any = true;
            continue;
        }
        const std::string name = rpt_file_names[set.report_file[f]][0];
        switch (file.problem) {
        case fix_file_problem::bad_size:
            error_box(name + FIX_TEXT_BAD_SIZE);
            note_left_out(name, "Size Is Not A Whole Number Of Records");
            break;
        case fix_file_problem::bad_length:
            error_box(name + FIX_TEXT_BAD_LENGTH);
            note_left_out(name, "Records Of Another Length");
            break;
        case fix_file_problem::none:
        case fix_file_problem::cannot_open:
            error_box(FIX_TEXT_CANNOT_OPEN + name + " - " + fix_dos_error_text(file.error));
            note_left_out(name, "Cannot Open, " + fix_dos_error_text(file.error));
            break;
        }
        // Clearing the choice is what makes fix_run_set pass over this file; its row is later
        // written from fix_not_processed.
        choice.selected[f] = 0;
    }
    if (!any) {
        // With no data file held the hold still has the directory's lock, which must be let go
        // here because fix_run_set will not run.
        fix_release_set(hold);
        return fix_open_result::none_opened;
    }
    return fix_open_result::opened;
}

fix_set_outcome fix_run_set(const fix_set& set, fix_choice& choice, const char* directory, win_record* window,
                            fix_set_hold& hold) {
    // The whole hook set is saved, but just the two progress hooks are replaced, so the caller's
    // box hooks keep working during the run.
    const fix_hooks saved = fix_run_hooks;
    fix_run_hooks.progress = show_progress;
    fix_run_hooks.pass_done = show_pass_done;
    run_window = window;
    // Row 1 holds the heading and the row is stepped before each file, which puts the first file
    // in row 2.
    run_row = 1;
    win_write(FIX_TEXT_HEADING, 0, 1, 1, window);
    fix_set_outcome outcome = fix_set_outcome::completed;
    for (int f = 1; f <= set.file_count && f <= FIX_FILE_COUNT && outcome == fix_set_outcome::completed; ++f) {
        if (!choice.selected[f]) continue;
        const char* name = rpt_file_names[set.report_file[f]][0];
        // Centres the hint: 26 characters in a width of 78 leave 26 blanks in front. It is written
        // again for each file.
        std::string hint(size_t((HINT_WIDTH - std::strlen(FIX_TEXT_ABORT_HINT)) / 2), ' ');
        hint += FIX_TEXT_ABORT_HINT;
        hint.resize(HINT_WIDTH, ' ');
        win_write(hint.c_str(), 0, 1, HINT_ROW, window);
        ++run_row;
        win_write(name, 0, 1, run_row, window);
        switch (fix_repair_held(set, f, directory, choice.purge == 'Y', hold.files[f])) {
        case fix_outcome::repaired:
            if (choice.purge == 'Y') {
                char status[80];
                // fix_last_counts and fix_last_cut_notes describe the latest repair, so they are
                // shown before the next file starts.
                fix_status_text(status, fix_last_counts);
                win_write(status, 0, BAR_COLUMN, run_row, window);
            }
            if (!fix_last_cut_notes.empty()) {
                snd_beep(1);
                msg_show(FIX_TEXT_NOTES_CUT_TITLE, cut_notes_text(fix_last_cut_notes).c_str(), BOX_SECONDS);
            }
            break;
        case fix_outcome::not_opened:
            break;
        case fix_outcome::open_failed:
            outcome = fix_set_outcome::open_failed;
            break;
        case fix_outcome::create_failed: {
            char temp[FIX_PATH_BUFFER];
            fix_temp_name(temp, directory, f, 0);
            error_box(std::string(FIX_TEXT_CANNOT_CREATE) + " " + temp);
            outcome = fix_set_outcome::create_failed;
            break;
        }
        case fix_outcome::aborted:
            outcome = fix_set_outcome::aborted;
            break;
        // The outcome stays completed, so the files after this one are still processed.
        case fix_outcome::replace_failed: {
            const std::string error = fix_dos_error_text(fix_replace_error);
            // Steps back because write_row steps forward first; the message then replaces the bar
            // in this file's own row.
            --run_row;
            write_row(name, FIX_TEXT_NOT_PROCESSED + std::string("Replacement Failed, ") + error);
            note_left_out(name, "Replacement Failed, " + error);
            error_box(FIX_TEXT_CANNOT_REPLACE + fix_replace_name + " - " + error + FIX_TEXT_OLD_KEPT);
            break;
        }
        }
    }
    // After an abort or a failed open or create, the rows for left-out files are not written.
    if (outcome == fix_set_outcome::completed) {
        for (const fix_left_out& left : fix_not_processed) {
            if (left.reason.rfind("Replacement Failed", 0) == 0) continue;  // has its row already
            write_row(left.file.c_str(), FIX_TEXT_NOT_PROCESSED + left.reason);
        }
    }
    fix_release_set(hold);
    fix_run_hooks = saved;
    run_window = nullptr;
    return outcome;
}
