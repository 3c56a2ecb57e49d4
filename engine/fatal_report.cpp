#include "engine/fatal_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/limits.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/video.h"

namespace {

// Clears the row (0-based) from column 1 and writes the text there in the
// console's attribute; the cursor ends after the text.
void write_row(int row, const std::string& text) {
    uint8_t* cells = bios_screen_memory();
    const int columns = bios_screen_columns();
    if (row >= bios_screen_rows()) return;
    const uint8_t attribute = bios_text_attribute();
    uint8_t* line = cells + static_cast<size_t>(row) * static_cast<size_t>(columns) * 2;
    for (int c = 0; c < columns; ++c) {
        line[2 * c] = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[c]) : ' ';
        line[2 * c + 1] = attribute;
    }
    int end = text.size() < static_cast<size_t>(columns) ? static_cast<int>(text.size()) : columns - 1;
    bios_set_cursor_position(static_cast<uint8_t>(row), static_cast<uint8_t>(end));
    bios_screen_flush();
}

int read_key() {
    uint8_t (*own)() = eng_profile_active->read_key;
    return static_cast<int>(own != nullptr ? own() : kbd_read_hook());
}

// The report last written to the log, for the line the fatal hook may add.
std::string last_log;

// The log is written whole under a name of its own beside it, then renamed
// over the old one; when the disk cannot take it the old log stays.
void replace_log(const std::string& text) {
    const std::string log_name = eng_profile_active->log_file_name;
    const std::string scratch_name = log_name + "~";
    int16_t handle = -1;
    if (dos_create(scratch_name.c_str(), eng_create_attribute, &handle) != 0) return;
    uint32_t done = 0;
    const uint16_t code = dos_write(handle, text.data(), static_cast<uint32_t>(text.size()), &done);
    const bool whole = code == 0 && done == text.size();
    const bool closed = dos_close(handle) == 0;
    std::string from;
    std::string to;
    if (whole && closed && dos_path_to_linux(scratch_name.c_str(), &from) == 0 &&
        dos_path_to_linux(log_name.c_str(), &to) == 0 && std::rename(from.c_str(), to.c_str()) == 0) {
        return;
    }
    dos_delete(scratch_name.c_str());
}

}  // namespace

bool eng_fatal_recovery_needed = false;

void eng_write_error_log(int code, const rec_file_block* block, int32_t record) {
    const eng_profile& profile = *eng_profile_active;
    const char* name = block != nullptr ? block->file_name : "";
    last_log = profile.format_log(eng_error_message(code), code, name, record);
    replace_log(last_log);
}

bool eng_ask_retry_or_abort() {
    write_row(0, eng_profile_active->retry_question);
    int answer = 0;
    while (answer != 'R' && answer != 'A') {
        int key = read_key();
        answer = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    }
    write_row(0, "");
    return answer == 'R';
}

void eng_show_fatal_report(int code) {
    const eng_profile& profile = *eng_profile_active;
    write_row(0, std::string(profile.fatal_title) + profile.fatal_separator +
                     std::to_string(static_cast<uint16_t>(code)));
    write_row(1, eng_error_message(code));
    int row = 2;
    if (eng_fatal_recovery_needed) {
        write_row(row++, ENG_TEXT_RUN_RECOVERY);
        if (!last_log.empty()) replace_log(last_log + ENG_TEXT_RUN_RECOVERY + "\r\n");
    }
    write_row(row, profile.press_any_key);
    read_key();
    std::exit(ENG_FATAL_EXIT_CODE);
}
