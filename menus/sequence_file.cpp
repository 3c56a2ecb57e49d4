#include "menus/sequence_file.h"

#include <bit>
#include <cstring>
#include <string>

#include "forms/dos_command.h"
#include "forms/message_boxes.h"
#include "platform/dos_file.h"
#include "platform/dos_file_info.h"
#include "platform/clock.h"

namespace {

void report_failure(uint16_t error, const char* path) {
    std::string text = std::string(SEQ_FAILED_TEXT) + path + " - " + dos_error_message(error);
    msg_alert(text.substr(0, SEQ_REPORT_WIDTH).c_str());
}

constexpr uint8_t OPEN_MODE = DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_ALL;

// Error 5 means another station holds the file (path), or that it may not
// be written or made at all; only the first is worth waiting for. A file
// that is not there is held when the open found it removed meanwhile, not
// when making it was refused.
bool held_by_another(const char* path, bool missing_is_held) {
    uint8_t attributes = 0;
    if (dos_get_attributes(path, &attributes) != DOS_OK) return missing_is_held;
    return (attributes & (DOS_ATTR_READ_ONLY | DOS_ATTR_DIRECTORY)) == 0;
}

// Opens path with all sharing denied, making it when missing. A missing
// file is made only as a new file: making it in place would cut the
// number another station wrote into it after both found it missing. The
// new file's own handle (compatibility mode, which every other open is
// refused, as with all sharing denied) reads as empty: the start value.
uint16_t open_exclusive(const char* path, int16_t* handle) {
    constexpr int MAX_IMMEDIATE = 4;  // opens at once after another made the file
    int immediate = 0;
    for (int waited = 0;; waited += SEQ_RETRY_SLEEP_MS) {
        uint16_t rc = dos_open(path, OPEN_MODE, handle);
        if (rc == DOS_OK) return rc;
        bool busy = false;
        if (rc == DOS_ENOFILE) {
            rc = dos_create_new(path, 0, handle);
            if (rc == DOS_OK) return rc;
            if (rc == DOS_EEXISTS && ++immediate <= MAX_IMMEDIATE) {
                waited -= SEQ_RETRY_SLEEP_MS;
                continue;
            }
            // Made by another station, which may hold it still; or refused.
            busy = rc == DOS_EEXISTS || (rc == DOS_EACCESS && held_by_another(path, false));
        } else if (rc == DOS_EACCESS || rc == DOS_ESHARE) {
            busy = held_by_another(path, true);
        }
        if (!busy || waited >= SEQ_RETRY_TOTAL_MS) return rc;
        clock_wait_other_ms(SEQ_RETRY_SLEEP_MS);
    }
}

uint16_t draw(const char* path, double start, double* number) {
    int16_t handle = -1;
    uint16_t rc = open_exclusive(path, &handle);
    if (rc != DOS_OK) return rc;
    uint8_t bytes[8] = {};
    uint32_t done = 0;
    rc = dos_read(handle, bytes, sizeof bytes, &done);
    double next = start;
    if (rc == DOS_OK && done == sizeof bytes) {
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
        next = std::bit_cast<double>(bits) + 1;
    }
    if (rc == DOS_OK) {
        uint64_t bits = std::bit_cast<uint64_t>(next);
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        int64_t position = 0;
        rc = dos_seek(handle, 0, DOS_SEEK_SET, &position);
        if (rc == DOS_OK) rc = dos_write(handle, bytes, sizeof bytes, &done);
        if (rc == DOS_OK && done != sizeof bytes) rc = DOS_EDISK_FULL;
    }
    uint16_t closed = dos_close(handle);
    if (rc == DOS_OK) rc = closed;
    if (rc == DOS_OK) *number = next;
    return rc;
}

}  // namespace

void (*seq_report_hook)(uint16_t error, const char* path) = report_failure;

uint16_t seq_next_number(const char* path, double start, double* number) {
    uint16_t rc = draw(path, start, number);
    if (rc != DOS_OK && seq_report_hook != nullptr) seq_report_hook(rc, path);
    return rc;
}

void seq_file_name(char* out, size_t size, const char* program, int file, int index) {
    if (size == 0) return;
    const std::string name = "~" + std::string(program, strnlen(program, SEQ_NAME_PROGRAM_CHARS)) +
                             std::to_string(file) + std::to_string(index);
    const size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}
