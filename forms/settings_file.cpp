#include "forms/settings_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/shared_block.h"
#include "forms/dos_command.h"
#include "forms/file_replace.h"
#include "forms/message_boxes.h"
#include "forms/operator_file.h"
#include "forms/settings_block.h"
#include "platform/dos_file.h"
#include "platform/dos_file_info.h"
#include "platform/clock.h"

namespace {

void report_store_failure(uint16_t error, const char* path) {
    std::string text = std::string(EXE_STORE_FAILED_TEXT) + path + " - " + dos_error_message(error);
    msg_alert(text.substr(0, EXE_REPORT_WIDTH).c_str());
}

// The running program's settings file; empty when its own path is unknown.
std::string own_settings_path() {
    if (gv_own_path[0] == '\0') gv_find_own_path();
    if (gv_own_path[0] == '\0') return {};
    char path[EXE_SETTINGS_PATH_MAX + 1];
    exe_settings_path(path, sizeof path, gv_own_path);
    return path;
}

// The whole file at path; DOS_ENOFILE when it does not exist.
uint16_t read_all(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    int16_t handle = -1;
    uint16_t rc = dos_open(path, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle);
    if (rc != DOS_OK) return rc;
    int64_t length = 0;
    rc = dos_file_length(handle, &length);
    if (rc == DOS_OK && length > static_cast<int64_t>(EXE_SETTINGS_FILE_MAX)) rc = DOS_EDATA;
    if (rc == DOS_OK) {
        bytes->resize(static_cast<size_t>(length));
        uint32_t done = 0;
        rc = dos_read(handle, bytes->data(), static_cast<uint32_t>(length), &done);
        if (rc == DOS_OK && done != length) rc = DOS_EREAD_FAULT;
    }
    dos_close(handle);
    return rc;
}

// Writes bytes as the new file at path (see forms/file_replace.h), never
// wider than the owner's and group's read and write: the file may hold the
// master password.
uint16_t replace_file(const char* path, const std::vector<uint8_t>& bytes, bool secret) {
    return file_replace_bytes(path, bytes.data(), bytes.size(), EXE_SETTINGS_MODE_MAX, secret);
}

}  // namespace

void (*exe_report_hook)(uint16_t error, const char* path) = report_store_failure;

void exe_settings_path(char* out, size_t size, const char* program_path) {
    if (size == 0) return;
    std::string name = file_with_extension(program_path, EXE_SETTINGS_EXTENSION);
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

uint16_t exe_load_block_marked(const char* path, uint8_t* block, size_t n, size_t offset, size_t marker_length) {
    if (marker_length < 2 || offset + marker_length > n) return DOS_ENOFILE;
    std::vector<uint8_t> bytes;
    uint16_t rc = read_all(path, &bytes);
    if (rc != DOS_OK) return rc;
    const std::string marker(reinterpret_cast<const char*>(block) + offset, marker_length);
    int64_t found = exe_find_marker(bytes.data(), bytes.size(), marker.c_str());
    if (found < static_cast<int64_t>(offset)) return DOS_ENOFILE;
    const size_t at = static_cast<size_t>(found) - offset;
    if (at + n > bytes.size()) return DOS_ENOFILE;
    std::memcpy(block, bytes.data() + at, n);
    return DOS_OK;
}

namespace {

uint16_t store_marked(const char* path, const uint8_t* block, size_t n, size_t offset, size_t marker_length,
                      bool secret) {
    if (marker_length < 2 || offset + marker_length > n) return DOS_EDATA;
    std::vector<uint8_t> bytes;
    uint16_t rc = read_all(path, &bytes);
    if (rc != DOS_OK && rc != DOS_ENOFILE) return rc;
    const std::string marker(reinterpret_cast<const char*>(block) + offset, marker_length);
    int64_t found = exe_find_marker(bytes.data(), bytes.size(), marker.c_str());
    if (found >= 0 && found < static_cast<int64_t>(offset)) return DOS_EDATA;
    size_t at = found < 0 ? bytes.size() : static_cast<size_t>(found) - offset;
    std::vector<uint8_t> updated = bytes;
    if (updated.size() < at + n) updated.resize(at + n);
    std::memcpy(updated.data() + at, block, n);
    if (rc == DOS_OK && updated == bytes) return DOS_OK;  // already stored
    return replace_file(path, updated, secret);
}

}  // namespace

uint16_t exe_store_block_marked(const char* path, const uint8_t* block, size_t n, size_t offset,
                                size_t marker_length) {
    return store_marked(path, block, n, offset, marker_length, false);
}

uint16_t exe_store_secret_block_marked(const char* path, const uint8_t* block, size_t n, size_t offset,
                                       size_t marker_length) {
    return store_marked(path, block, n, offset, marker_length, true);
}

uint16_t exe_load_block_from(const char* path, uint8_t* block, size_t n) {
    return exe_load_block_marked(path, block, n, 0, strnlen(reinterpret_cast<const char*>(block), n));
}

uint16_t exe_store_block_to(const char* path, const uint8_t* block, size_t n) {
    const size_t marker_length = strnlen(reinterpret_cast<const char*>(block), n);
    if (marker_length == n) return DOS_EDATA;
    return exe_store_block_marked(path, block, n, 0, marker_length);
}

uint16_t exe_load_block(uint8_t* block, size_t n) {
    const std::string path = own_settings_path();
    if (path.empty()) return DOS_ENOFILE;
    return exe_load_block_from(path.c_str(), block, n);
}

uint16_t exe_store_block(const uint8_t* block, size_t n) {
    const std::string path = own_settings_path();
    const uint16_t rc = path.empty() ? static_cast<uint16_t>(DOS_ENOFILE)
                                    : exe_store_block_to(path.c_str(), block, n);
    if (rc != DOS_OK && exe_report_hook != nullptr) exe_report_hook(rc, path.c_str());
    return rc;
}

uint16_t exe_load_settings() {
    uint8_t bytes[EXE_SETTINGS_SIZE];
    exe_encode_settings(exe_settings_block, bytes);
    const uint16_t rc = exe_load_block(bytes, sizeof bytes);
    if (rc == DOS_OK && !exe_decode_settings(bytes, &exe_settings_block)) return DOS_EDATA;
    return rc;
}

uint16_t exe_store_settings() {
    uint8_t bytes[EXE_SETTINGS_SIZE];
    exe_encode_settings(exe_settings_block, bytes);
    return exe_store_block(bytes, sizeof bytes);
}
