/*
 * Builds, stores and reads the marker-led blocks of a settings file. Encoders and decoders only
 * convert between values and bytes, while the store and load functions move those bytes to and
 * from the file. Both kinds of store pass through one helper that shows a failure; loads only
 * return their code. Buffers that held a password block are wiped before the function returns.
 */
#include "utilrt/forms/settings_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/shared_block.h"
#include "forms/settings_file.h"
#include "platform/dos_file.h"

namespace ut {

namespace {

// The running program's settings file; empty when its own path is unknown.
std::string own_settings_path() {
    // The search runs only while the path is still empty; the second test catches a search that
    // found nothing.
    if (::gv_own_path[0] == '\0') ::gv_find_own_path();
    if (::gv_own_path[0] == '\0') return {};
    char path[EXE_SETTINGS_PATH_MAX + 1] = {};
    exe_settings_path(path, sizeof path, ::gv_own_path);
    return path;
}

using store_fn = uint16_t (*)(const char* path, const uint8_t* block, size_t n, size_t offset,
                              size_t marker_length);

// Stores a block that begins with its marker's length byte; a failure is
// shown and handed back.
uint16_t store(store_fn how, const char* path, const uint8_t* block, size_t n) {
    // This first value stands when the block has no bytes, so block[0] is not read then.
    uint16_t rc = DOS_EDATA;
    if (path[0] == '\0') {
        rc = DOS_ENOFILE;
    } else if (n > 0) {
        // The marker starts at offset 1 and its length is the block's first byte: 8 for both
        // blocks here, so bytes 1 to 8 are matched.
        rc = how(path, block, n, 1, block[0]);
    }
    if (rc != DOS_OK && ::exe_report_hook != nullptr) ::exe_report_hook(rc, path);
    return rc;
}

void wipe(void* bytes, size_t n) {
    // Volatile writes keep the compiler from dropping the clearing of a buffer that is not read
    // again.
    volatile auto* p = static_cast<volatile uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) p[i] = 0;
}

} // namespace

uint16_t exe_store_block_to(const char* path, const uint8_t* block, size_t n) {
    return store(::exe_store_block_marked, path, block, n);
}

uint16_t exe_store_block(const uint8_t* block, size_t n) {
    return exe_store_block_to(own_settings_path().c_str(), block, n);
}

uint16_t exe_load_block_from(const char* path, uint8_t* block, size_t n) {
    // The marker length is taken from block[0], so an empty block has to be turned away first.
    if (n == 0) return DOS_ENOFILE;
    return ::exe_load_block_marked(path, block, n, 1, block[0]);
}

void exe_encode_settings(const settings_values& values, uint8_t block[UT_SETTINGS_BLOCK_SIZE]) {
    std::memcpy(block, UT_SETTINGS_MARKER, sizeof UT_SETTINGS_MARKER);
    block[9] = values.layout_count;
    // Low byte first: a delay of 300 is stored as 44, 1. Going through the unsigned type lets a
    // negative delay come back unchanged on decoding.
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

void exe_encode_password(const pstr& scrambled, uint8_t block[UT_PASSWORD_BLOCK_SIZE]) {
    // Clearing first leaves zeros after a short text. The 9 marker bytes, the length byte and 8
    // characters fill the 18.
    std::memset(block, 0, UT_PASSWORD_BLOCK_SIZE);
    std::memcpy(block, UT_PASSWORD_MARKER, sizeof UT_PASSWORD_MARKER);
    const size_t n = std::min(static_cast<size_t>(scrambled.size()), UT_PASSWORD_MAX);
    block[sizeof UT_PASSWORD_MARKER] = static_cast<uint8_t>(n);
    std::memcpy(block + sizeof UT_PASSWORD_MARKER + 1, scrambled.data(), n);
}

bool exe_decode_password(const uint8_t block[UT_PASSWORD_BLOCK_SIZE], pstr* scrambled) {
    if (std::memcmp(block, UT_PASSWORD_MARKER, sizeof UT_PASSWORD_MARKER) != 0) return false;
    const size_t n = block[sizeof UT_PASSWORD_MARKER];
    // Checked before the text is touched, since a length of 9 would reach past the block's end.
    if (n > UT_PASSWORD_MAX) return false;
    scrambled->assign(std::string_view(reinterpret_cast<const char*>(block) + sizeof UT_PASSWORD_MARKER + 1, n));
    return true;
}

uint16_t exe_store_password_to(const char* path, const pstr& scrambled) {
    uint8_t block[UT_PASSWORD_BLOCK_SIZE];
    exe_encode_password(scrambled, block);
    const uint16_t rc = store(::exe_store_secret_block_marked, path, block, sizeof block);
    wipe(block, sizeof block);
    return rc;
}

uint16_t exe_store_password(const pstr& scrambled) {
    return exe_store_password_to(own_settings_path().c_str(), scrambled);
}

uint16_t exe_load_password_from(const char* path, pstr* scrambled) {
    uint8_t block[UT_PASSWORD_BLOCK_SIZE];
    // An empty password's block supplies the length byte and marker that the load searches for.
    exe_encode_password(pstr(), block);
    uint16_t rc = exe_load_block_from(path, block, sizeof block);
    // A block that was found but does not decode counts as bad data, and the caller's text is left
    // as it was.
    if (rc == DOS_OK && !exe_decode_password(block, scrambled)) rc = DOS_EDATA;
    wipe(block, sizeof block);
    return rc;
}

uint16_t exe_load_password(pstr* scrambled) {
    const std::string path = own_settings_path();
    // An unknown own path counts as no file, and nothing is shown to the operator.
    return path.empty() ? static_cast<uint16_t>(DOS_ENOFILE) : exe_load_password_from(path.c_str(), scrambled);
}

} // namespace ut
