/*
 * Finds or makes the block holding the settings path and publishes two globals: a pointer to its
 * data and a flag for a handed-over block. Attaching comes first; until then the settings path is
 * empty.
 */
#include "apps/attributes/program_space.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/shared_block.h"
#include "utilrt/base/shared_block.h"

uint8_t app_attr_from_menu = 0;
uint8_t* app_attr_space = nullptr;

namespace {

uint8_t* made_block = nullptr;

void release_space() {
    // made_block is set only for a block allocated here, so a handed-over one is not released.
    if (made_block != nullptr) gv_rules_in_use->release(made_block);
    made_block = nullptr;
    app_attr_space = nullptr;
}

}  // namespace

void app_attr_space_init(uint8_t* space, bool handed_over) {
    app_attr_space = space;
    app_attr_from_menu = handed_over ? 1 : 0;
    // A handed-over space keeps its texts; clearing them would lose the settings path.
    if (handed_over) return;
    for (int n = 0; n < APP_ATTR_SPACE_TEXTS; ++n) {
        std::memset(space + n * APP_ATTR_SPACE_TEXT_BYTES, 0, APP_ATTR_SPACE_TEXT_BYTES);
    }
    space[APP_ATTR_LAST_BYTE] = 32;
}

void app_attr_space_attach() {
    uint8_t* block = nullptr;
    int allocated = 0;
    if (ut::gv_find_or_allocate(APP_ATTR_SPACE_SIGNATURE, APP_ATTR_SPACE_DATA, &block, &allocated) == 0) {
        std::printf("%s\n", APP_ATTR_NO_SPACE);
        std::fflush(stdout);
        std::exit(1);
    }
    if (allocated) {
        made_block = block;
        std::atexit(release_space);
    }
    app_attr_space_init(block + GV_HEADER_SIZE, allocated == 0);
}

std::string app_attr_settings_path() {
    if (app_attr_space == nullptr || !app_attr_from_menu) return std::string();
    const uint8_t* text = app_attr_space + APP_ATTR_SETTINGS_PATH;
    // The length is held to 79: a count of 200 still reads only within the text's 80 bytes.
    const size_t n = text[0] < APP_ATTR_SPACE_TEXT_BYTES ? text[0] : APP_ATTR_SPACE_TEXT_BYTES - 1;
    return std::string(reinterpret_cast<const char*>(text + 1), n);
}
