#include "apps/menu/zn_settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>

#include "forms/operator_file.h"
#include "forms/password_scramble.h"
#include "forms/settings_file.h"
#include "platform/dos_error.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/forms/message_boxes.h"

namespace {

constexpr size_t MARKER_OFFSET = 1;  // the marker follows its length byte
constexpr size_t MARKER_LENGTH = 8;

// Stores a block (marker first) into the settings file. Whatever is made
// while it runs gets no access for others; the file then keeps owner and
// group access only.
uint16_t store_private(const std::string& file, const uint8_t* block, size_t n) {
    const mode_t old = umask(077);
    uint16_t rc = exe_store_block_marked(file.c_str(), block, n, MARKER_OFFSET, MARKER_LENGTH);
    umask(old);
    if (rc == DOS_OK) rc = pwd_keep_private(file.c_str());
    return rc;
}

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
    std::memcpy(block, ZN_SETTINGS_MARKER, sizeof ZN_SETTINGS_MARKER);
    if (exe_load_block_marked(file.c_str(), block, sizeof block, MARKER_OFFSET, MARKER_LENGTH) != DOS_OK) {
        return ZN_DEFAULT_SAVER_DELAY;
    }
    return static_cast<uint16_t>(block[9] | (block[10] << 8));
}

uint16_t zn_store_saver_delay(const std::string& file, uint16_t delay) {
    uint8_t block[ZN_SETTINGS_SIZE] = {};
    std::memcpy(block, ZN_SETTINGS_MARKER, sizeof ZN_SETTINGS_MARKER);
    block[9] = static_cast<uint8_t>(delay & 0xFF);
    block[10] = static_cast<uint8_t>(delay >> 8);
    const uint16_t rc = store_private(file, block, sizeof block);
    if (rc != DOS_OK) {
        ut::msg_alert(ut::pstr(std::string(EXE_STORE_FAILED_TEXT) + file + " - DOS Error No. " + std::to_string(rc)));
    }
    return rc;
}

bool zn_load_master_password(const std::string& file, uint8_t scrambled[8]) {
    uint8_t block[ZN_PASSWORD_BLOCK_SIZE] = {};
    std::memcpy(block, ZN_PASSWORD_MARKER, sizeof ZN_PASSWORD_MARKER);
    const bool found =
        exe_load_block_marked(file.c_str(), block, sizeof block, MARKER_OFFSET, MARKER_LENGTH) == DOS_OK &&
        block[9] == SEC_PASSWORD_LENGTH;
    if (found) std::memcpy(scrambled, block + 10, SEC_PASSWORD_LENGTH);
    wipe(block, sizeof block);
    return found;
}

uint16_t zn_store_password_block(const std::string& file, const uint8_t scrambled[8]) {
    uint8_t block[ZN_PASSWORD_BLOCK_SIZE] = {};
    std::memcpy(block, ZN_PASSWORD_MARKER, sizeof ZN_PASSWORD_MARKER);
    block[9] = SEC_PASSWORD_LENGTH;
    std::memcpy(block + 10, scrambled, SEC_PASSWORD_LENGTH);
    const uint16_t rc = store_private(file, block, sizeof block);
    wipe(block, sizeof block);
    return rc;
}

uint16_t zn_store_master_password(const std::string& file, const char* plain) {
    char padded[SEC_PASSWORD_LENGTH];
    std::memset(padded, ' ', sizeof padded);
    for (size_t i = 0; i < SEC_PASSWORD_LENGTH && plain[i] != 0; ++i) {
        padded[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(plain[i])));
    }
    uint8_t scrambled[SEC_PASSWORD_LENGTH];
    sec_scramble(reinterpret_cast<char*>(scrambled), SEC_SCRAMBLE, padded, SEC_TOP_LEVEL);
    const uint16_t rc = zn_store_password_block(file, scrambled);
    wipe(padded, sizeof padded);
    wipe(scrambled, sizeof scrambled);
    return rc;
}
