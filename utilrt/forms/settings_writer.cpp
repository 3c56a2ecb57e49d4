#include "utilrt/forms/settings_writer.h"

#include <cstring>

#include "base/shared_block.h"
#include "forms/settings_file.h"
#include "platform/dos_file.h"
#include "utilrt/forms/run_time_stop.h"

namespace ut {

void exe_store_block_to(const char* path, const uint8_t* block, size_t n) {
    const uint16_t rc = n == 0 ? static_cast<uint16_t>(DOS_EDATA)
                               : ::exe_store_block_marked(path, block, n, 1, block[0]);
    if (rc != DOS_OK) run_time_stop(rc);
}

void exe_store_block(const uint8_t* block, size_t n) {
    if (gv_own_path[0] == '\0') gv_find_own_path();
    char path[EXE_SETTINGS_PATH_MAX + 1] = {};
    exe_settings_path(path, sizeof path, gv_own_path);
    exe_store_block_to(path, block, n);
}

uint16_t exe_load_block_from(const char* path, uint8_t* block, size_t n) {
    if (n == 0) return DOS_ENOFILE;
    return ::exe_load_block_marked(path, block, n, 1, block[0]);
}

void exe_encode_settings(const settings_values& values, uint8_t block[UT_SETTINGS_BLOCK_SIZE]) {
    std::memcpy(block, UT_SETTINGS_MARKER, sizeof UT_SETTINGS_MARKER);
    block[9] = values.layout_count;
    const auto delay = static_cast<uint16_t>(values.saver_delay);
    block[10] = static_cast<uint8_t>(delay & 0xFF);
    block[11] = static_cast<uint8_t>(delay >> 8);
}

settings_values exe_decode_settings(const uint8_t block[UT_SETTINGS_BLOCK_SIZE]) {
    settings_values values;
    values.layout_count = block[9];
    values.saver_delay = static_cast<int16_t>(block[10] | (block[11] << 8));
    return values;
}

} // namespace ut
