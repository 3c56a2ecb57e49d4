#include "apps/reports/common/sort_index.h"

#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "platform/dos_file.h"

namespace {

constexpr uint8_t SCREEN_ATTR = 15;
constexpr int TEXT_COLUMN = 23;
constexpr int NAME_ROW = 15;
constexpr int ABORT_ROW = 17;
constexpr int32_t LIVE = 0;

bool has_sort_index() { return rpt_program.sort_key_length > 0 && rpt_program.sort_field != nullptr; }

int32_t status_word(const uint8_t* record) {
    return static_cast<int32_t>(uint32_t(record[0]) | uint32_t(record[1]) << 8 |
                                uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24);
}

}  // namespace

void rpt_make_sort_index() {
    if (!has_sort_index() || !rpt_all_open) return;
    rpt_file_state& state = rpt_files[RPT_PATIENT];
    state.sort = std::make_unique<idx_file_block>();
    idx_make(state.sort.get(), RPT_SORT_FILE_NAME, rpt_program.sort_key_length, 1);
    state.sort_open = eng_ok != 0;
    rpt_all_open = state.sort_open;
}

void rpt_drop_sort_index() {
    rpt_file_state& state = rpt_files[RPT_PATIENT];
    if (!has_sort_index() || state.sort == nullptr) return;
    if (state.sort_open) idx_close(state.sort.get());
    state.sort_open = false;
    state.sort.reset();
    dos_delete(RPT_SORT_FILE_NAME);
}

char* rpt_sort_key(char* key, const uint8_t* record) {
    key[0] = '\0';
    const int offset = rpt_field_offset(RPT_PATIENT, rpt_program.sort_field);
    if (!has_sort_index() || offset < 0) return key;
    const size_t room = static_cast<size_t>(RPT_PATIENT_LENGTH - offset);
    size_t n = static_cast<size_t>(rpt_program.sort_key_length);
    if (n > room) n = room;
    n = strnlen(reinterpret_cast<const char*>(record + offset), n);
    std::memcpy(key, record + offset, n);
    key[n] = '\0';
    return key;
}

void rpt_build_sort_index() {
    rpt_file_state& state = rpt_files[RPT_PATIENT];
    if (!has_sort_index() || !state.sort_open || !state.data_open) return;
    vid_reset_background();
    char line[RPT_KEY_BUFFER];
    std::strcpy(line, RPT_TEXT_CREATING_INDEX);
    std::strcat(line, " ");
    std::strcat(line, RPT_SORT_FILE_NAME);
    win_write(line, SCREEN_ATTR, TEXT_COLUMN, NAME_ROW, nullptr);
    win_write(RPT_TEXT_PRESS_TO_ABORT, SCREEN_ATTR, TEXT_COLUMN, ABORT_ROW, nullptr);

    std::vector<uint8_t> record(static_cast<size_t>(RPT_PATIENT_LENGTH), 0);
    const int32_t end = rec_file_length(state.data.get());
    for (int32_t n = 1; n < end; ++n) {
        rec_get(state.data.get(), n, record.data());
        rpt_abort_check();
        if (eng_read_around_lock || status_word(record.data()) != LIVE) continue;
        char key[RPT_KEY_BUFFER];
        rpt_sort_key(key, record.data());
        idx_add_key(state.sort.get(), n, key);
    }
}
