#include "engine/fatal_report.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/limits.h"
#include "platform/dos_file.h"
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

}  // namespace

void eng_write_error_log(int code, const rec_file_block* block, int32_t record) {
    const eng_profile& profile = *eng_profile_active;
    int16_t handle = -1;
    if (dos_create(profile.log_file_name, eng_create_attribute, &handle) != 0) return;
    const char* name = block != nullptr ? block->file_name : "";
    std::string text = profile.format_log(eng_error_message(code), code, name, record);
    uint32_t done = 0;
    dos_write(handle, text.data(), static_cast<uint32_t>(text.size()), &done);
    dos_close(handle);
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
    write_row(2, profile.press_any_key);
    read_key();
    std::exit(ENG_FATAL_EXIT_CODE);
}
