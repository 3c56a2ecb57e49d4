#include "forms/logon.h"

#include <cstring>

#include "platform/dos_file.h"

namespace {

void upper_field(char* field, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (field[i] >= 'a' && field[i] <= 'z') field[i] = static_cast<char>(field[i] - 'a' + 'A');
}

bool all_blanks(const char* field, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (field[i] != ' ') return false;
    return true;
}

int64_t file_length(int16_t handle) {
    int64_t here = 0, end = 0;
    if (dos_seek(handle, 0, DOS_SEEK_CUR, &here) != DOS_OK) return 0;
    if (dos_seek(handle, 0, DOS_SEEK_END, &end) != DOS_OK) end = 0;
    dos_seek(handle, here, DOS_SEEK_SET, &here);
    return end;
}

}  // namespace

bool sec_is_master(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                   const sec_master_password& master) {
    if (!master.known || std::memcmp(name, SEC_MASTER_NAME, PWD_NAME_LENGTH) != 0) return false;
    char stored[SEC_PASSWORD_LENGTH];
    sec_scramble(stored, SEC_UNSCRAMBLE, master.scrambled, SEC_TOP_LEVEL);
    upper_field(stored, sizeof stored);
    if (all_blanks(stored, sizeof stored)) return false;
    char typed[SEC_PASSWORD_LENGTH];
    std::memcpy(typed, password, sizeof typed);
    upper_field(typed, sizeof typed);
    return std::memcmp(stored, typed, sizeof typed) == 0;
}

bool sec_find_operator(int16_t handle, const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                       sec_logon_match* match, sec_stop_hook stop) {
    char typed[SEC_PASSWORD_LENGTH];
    std::memcpy(typed, password, sizeof typed);
    upper_field(typed, sizeof typed);
    if (handle < 0 || file_length(handle) <= static_cast<int64_t>(PWD_RECORD_SIZE)) return false;
    for (int64_t r = 1;; ++r) {
        uint8_t image[PWD_RECORD_SIZE];
        uint32_t done = 0;
        int64_t at = 0;
        if (dos_seek(handle, r * static_cast<int64_t>(PWD_RECORD_SIZE), DOS_SEEK_SET, &at) != DOS_OK) return false;
        // A record that does not come back whole ends the search: nothing
        // may match on what an earlier read left in the buffer.
        if (dos_read(handle, image, sizeof image, &done) != DOS_OK || done != sizeof image) return false;
        pwd_record record;
        sec_convert_record(image, &record);
        char stored[SEC_PASSWORD_LENGTH];
        sec_scramble(stored, SEC_UNSCRAMBLE, record.password, static_cast<uint8_t>(pwd_level(record)));
        upper_field(stored, sizeof stored);
        const bool stopped = stop != nullptr && stop();
        if (pwd_is_live(record) && std::memcmp(stored, typed, sizeof typed) == 0 &&
            std::memcmp(record.operator_name, name, PWD_NAME_LENGTH) == 0) {
            std::memcpy(match->operator_name, record.operator_name, sizeof match->operator_name);
            match->level = pwd_level(record);
            return true;
        }
        if (stopped) return false;
        if (r + 1 >= file_length(handle) / static_cast<int64_t>(PWD_RECORD_SIZE)) return false;
    }
}

int16_t sec_open_operator_file(const char* path) {
    int16_t handle = -1;
    if (dos_open(path, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) return -1;
    return handle;
}

bool sec_match_logon(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                     const sec_master_password& master, int16_t handle, sec_logon_match* match, sec_stop_hook stop) {
    if (sec_is_master(name, password, master)) {
        std::memcpy(match->operator_name, SEC_MASTER_NAME, sizeof match->operator_name);
        match->level = SEC_TOP_LEVEL;
        return true;
    }
    return sec_find_operator(handle, name, password, match, stop);
}
