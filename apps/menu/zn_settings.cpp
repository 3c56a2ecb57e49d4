/*
 * Reads and writes two independent blocks in the program's settings file, the screen-saver delay
 * and the scrambled master password. A missing delay block gives the default, and a missing
 * password gives false. The routines that handle the password overwrite their local copies before
 * they return.
 */
#include "apps/menu/zn_settings.h"

#include <cctype>
#include <cstring>

#include "forms/password_scramble.h"
#include "forms/settings_file.h"
#include "platform/dos_error.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/forms/settings_writer.h"

namespace {

constexpr size_t MARKER_OFFSET = 1;  // the marker follows its length byte
constexpr size_t MARKER_LENGTH = 8;

// Writing through a volatile pointer keeps the compiler from dropping the writes to memory that is
// not read again.
void wipe(void* p, size_t n) {
    volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) b[i] = 0;
}

} // namespace

std::string zn_settings_file() {
    char path[EXE_SETTINGS_PATH_MAX] = {};
    exe_settings_path(path, sizeof path, ut::gv_own_path.str().c_str());
    return path;
}

uint16_t zn_load_saver_delay(const std::string& file) {
    uint8_t block[ZN_SETTINGS_SIZE] = {};
    // The marker is filled in before the load, since it is what tells the loader which block is
    // meant.
    std::memcpy(block, ZN_SETTINGS_MARKER, sizeof ZN_SETTINGS_MARKER);
    if (ut::exe_load_block_from(file.c_str(), block, sizeof block) != DOS_OK) return ZN_DEFAULT_SAVER_DELAY;
    // The low byte comes first: a delay of 300 is stored as 2Ch 01h, and 44 + 256 gives 300 again.
    return static_cast<uint16_t>(block[9] | (block[10] << 8));
}

uint16_t zn_store_saver_delay(const std::string& file, uint16_t delay) {
    uint8_t block[ZN_SETTINGS_SIZE] = {};
    std::memcpy(block, ZN_SETTINGS_MARKER, sizeof ZN_SETTINGS_MARKER);
    block[9] = static_cast<uint8_t>(delay & 0xFF);
    block[10] = static_cast<uint8_t>(delay >> 8);
    // The file holds the master password too: whatever rewrites it keeps
    // it private.
    const uint16_t rc =
        exe_store_secret_block_marked(file.c_str(), block, sizeof block, MARKER_OFFSET, MARKER_LENGTH);
    // The error is shown if a hook is set and is returned in either case.
    if (rc != DOS_OK && exe_report_hook != nullptr) exe_report_hook(rc, file.c_str());
    return rc;
}

bool zn_load_master_password(const std::string& file, uint8_t scrambled[8]) {
    ut::pstr stored;
    // A stored text of any other length counts as no password, and the caller's 8 bytes are then
    // left untouched.
    const bool found = ut::exe_load_password_from(file.c_str(), &stored) == DOS_OK &&
                       stored.size() == static_cast<int>(SEC_PASSWORD_LENGTH);
    if (found) std::memcpy(scrambled, stored.data(), SEC_PASSWORD_LENGTH);
    wipe(stored.bytes, sizeof stored.bytes);
    return found;
}

uint16_t zn_store_master_password(const std::string& file, const char* plain) {
    char padded[SEC_PASSWORD_LENGTH];
    std::memset(padded, ' ', sizeof padded);
    // "abc" becomes "ABC" and five blanks; characters after the eighth are ignored. The cast to
    // unsigned char is needed because toupper is undefined for negative values other than EOF.
    for (size_t i = 0; i < SEC_PASSWORD_LENGTH && plain[i] != 0; ++i) {
        padded[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(plain[i])));
    }
    uint8_t scrambled[SEC_PASSWORD_LENGTH];
    sec_scramble(reinterpret_cast<char*>(scrambled), SEC_SCRAMBLE, padded, SEC_TOP_LEVEL);
    // The length is given explicitly, because scrambled bytes may include a zero.
    ut::pstr block_text(std::string_view(reinterpret_cast<const char*>(scrambled), sizeof scrambled));
    const uint16_t rc = ut::exe_store_password_to(file.c_str(), block_text);
    wipe(block_text.bytes, sizeof block_text.bytes);
    wipe(padded, sizeof padded);
    wipe(scrambled, sizeof scrambled);
    return rc;
}
