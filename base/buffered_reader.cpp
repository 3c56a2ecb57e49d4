/*
 * Serves small reads from one shared buffer, refilling it from the file when it is used up.
 * rd_position holds the whole state: off, to be filled, or the next byte counted from 1. The end
 * of the file is judged from the handle itself, so the reader keeps no file size.
 */
#include "base/buffered_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_file.h"

uint8_t rd_buffer[RD_BUFFER_SIZE];
uint16_t rd_count = 0;
int16_t rd_position = RD_OFF;
uint16_t rd_fill_result = 0;

namespace {

int64_t file_position(int16_t handle) {
    int64_t position = 0;
    if (dos_seek(handle, 0, DOS_SEEK_CUR, &position) != DOS_OK) return -1;
    return position;
}

bool file_at_end(int16_t handle) {
    const int64_t here = file_position(handle);
    if (here < 0) return true;  // a handle that cannot seek has nothing to give
    int64_t end = 0;
    if (dos_seek(handle, 0, DOS_SEEK_END, &end) != DOS_OK) return true;
    int64_t back = 0;
    // Measuring the end moves the file pointer, so it is put back before the next read.
    dos_seek(handle, here, DOS_SEEK_SET, &back);
    return here >= end;
}

// With 10 bytes in the buffer, position 1 leaves 10 unread and position 11 none; RD_EMPTY and
// RD_OFF also give 0.
size_t unread() { return rd_position > 0 && rd_position <= rd_count ? rd_count - rd_position + 1 : 0; }

}  // namespace

void rd_switch_on() { rd_position = RD_EMPTY; }
// The file pointer stays behind the last fill, so take rd_tell first if the logical position is
// still needed.
void rd_switch_off() { rd_position = RD_OFF; }

size_t rd_read(int16_t handle, void* destination, size_t n) {
    auto* out = static_cast<uint8_t*>(destination);
    if (rd_position == RD_OFF) {
        uint32_t done = 0;
        if (dos_read(handle, out, static_cast<uint32_t>(n), &done) != DOS_OK) return 0;
        return done;
    }
    size_t delivered = 0;
    while (delivered < n) {
        if (rd_position == RD_EMPTY) {
            if (file_at_end(handle)) break;
            uint32_t done = 0;
            rd_fill_result = dos_read(handle, rd_buffer, RD_BUFFER_SIZE, &done);
            rd_count = static_cast<uint16_t>(rd_fill_result == DOS_OK ? done : 0);
            rd_position = 1;
            if (rd_count == 0) {
                // An empty or failed fill leaves the buffer marked for filling, so a later call
                // tries again.
                rd_position = RD_EMPTY;
                break;
            }
        }
        const size_t take = std::min(unread(), n - delivered);
        if (take == 0) break;  // used up at the end of the file
        std::memcpy(out + delivered, rd_buffer + rd_position - 1, take);
        rd_position = static_cast<int16_t>(rd_position + take);
        delivered += take;
        // A 5000-byte file fills the buffer with 2048, 2048 and 904 bytes. After the last one the
        // position stays at 905, which counts as used up.
        if (unread() == 0 && !file_at_end(handle)) rd_position = RD_EMPTY;
    }
    return delivered;
}

bool rd_at_end(int16_t handle) {
    if (!file_at_end(handle)) return false;
    return rd_position == RD_OFF || unread() == 0;
}

int64_t rd_tell(int16_t handle) {
    const int64_t position = file_position(handle);
    if (rd_position == RD_OFF) return position;
    // After a first fill of 2048 bytes with 100 delivered, 1948 are unread and the result is 100.
    return position - static_cast<int64_t>(unread());
}
