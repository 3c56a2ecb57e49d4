#include "forms/file_replace.h"

#include "forms/operator_file.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/dos_file_info.h"
#include "platform/dos_replace.h"

namespace {

constexpr int BUSY_SLEEP_MS = 20;

// Creates the scratch file, new and held by this rewrite alone, waiting
// while another station is rewriting. A scratch file nobody holds was left
// by a rewrite that never ended: it is taken (deny-all, so no one else can
// be writing through it), removed while held and made anew.
uint16_t create_scratch(const std::string& scratch, int16_t* handle) {
    for (int waited = 0;; waited += BUSY_SLEEP_MS) {
        uint16_t rc = dos_create_new(scratch.c_str(), 0, handle);
        if (rc != DOS_EEXISTS) return rc;
        uint8_t attributes = 0;
        if (dos_get_attributes(scratch.c_str(), &attributes) == DOS_OK && (attributes & DOS_ATTR_DIRECTORY) != 0) {
            return DOS_EACCESS;
        }
        int16_t left = -1;
        if (dos_open(scratch.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_ALL, &left) == DOS_OK) {
            rc = dos_delete(scratch.c_str());
            dos_close(left);
            if (rc != DOS_OK) return rc;
            continue;
        }
        if (waited >= FILE_BUSY_WAIT_MS) return DOS_EACCESS;
        clock_wait_other_ms(BUSY_SLEEP_MS);
    }
}

}  // namespace

std::string file_with_extension(const char* path, const char* extension) {
    std::string name = path;
    size_t base = name.find_last_of("\\/:");
    size_t dot = name.find('.', base == std::string::npos ? 0 : base + 1);
    if (dot != std::string::npos) name.resize(dot);
    return name + extension;
}

uint16_t file_replace_bytes(const char* path, const void* bytes, size_t n, uint16_t widest_mode, bool secret) {
    std::string scratch = file_with_extension(path, FILE_SCRATCH_EXTENSION);
    int16_t handle = -1;
    uint16_t rc = create_scratch(scratch, &handle);
    if (rc != DOS_OK) return rc;
    rc = dos_copy_permissions(handle, path, widest_mode);
    if (rc == DOS_OK && secret) rc = pwd_keep_private(scratch.c_str());
    uint32_t done = 0;
    if (rc == DOS_OK) rc = dos_write(handle, bytes, static_cast<uint32_t>(n), &done);
    if (rc == DOS_OK && done != n) rc = DOS_EDISK_FULL;
    if (rc == DOS_OK) rc = dos_commit(handle);
    // Renamed, or removed, while still held, so no other station can take
    // the scratch name between the write and the rename.
    if (rc == DOS_OK) rc = dos_replace_file(scratch.c_str(), path);
    if (rc != DOS_OK) dos_delete(scratch.c_str());
    uint16_t closed = dos_close(handle);
    if (rc == DOS_OK) rc = closed;
    return rc;
}
