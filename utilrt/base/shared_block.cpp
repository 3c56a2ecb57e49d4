#include "utilrt/base/shared_block.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/command_line.h"
#include "base/memory.h"
#include "base/paths.h"
#include "platform/dos_memory.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/profile.h"

namespace ut {

uint8_t* gv_current = nullptr;
uint8_t* gv_block_ptr = nullptr;
int gv_allocated = 0;
int gv_from_menu = 0;
pstr gv_own_path, gv_own_dir, gv_own_name, gv_own_ext;
pstr path_search_list;

namespace {

bool g_attached = false;
bool g_exit_registered = false;

void set_counted(uint8_t* field, int width, std::string_view text, int most) {
    size_t n = text.size();
    if (n > static_cast<size_t>(most)) n = static_cast<size_t>(most);
    if (n > static_cast<size_t>(width - 1)) n = static_cast<size_t>(width - 1);
    std::memset(field, 0, static_cast<size_t>(width));
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text.data(), n);
}

} // namespace

bool gv_decode_address(const char* text, uint32_t* value) { return ::gv_decode_address(text, value); }

void gv_nul_to_counted(uint8_t* field, int n) {
    int len = 0;
    while (len < n - 1 && field[len] != 0) ++len;
    std::memmove(field + 1, field, static_cast<size_t>(len));
    field[0] = static_cast<uint8_t>(len);
}

int gv_find_or_allocate(const char* signature, int32_t data_size, uint8_t** block, int* allocated) {
    *block = nullptr;
    *allocated = 0;
    if (uint8_t* handed = ::gv_find_handed_over(signature)) {
        *block = handed;
        return 1;
    }
    const int32_t total = data_size + GV_HEADER_SIZE;
    // Taken straight from the heap: a block that cannot be had is reported
    // by the caller's message line, not by the out-of-memory box.
    auto* b = static_cast<uint8_t*>(dos_memory_alloc(static_cast<uint32_t>(total)));
    if (b == nullptr) return 0;
    std::memset(b, 0, static_cast<size_t>(total));
    size_t n = std::strlen(signature);
    if (n > 8) n = 8;
    b[0] = static_cast<uint8_t>(n);
    std::memcpy(b + 1, signature, n);
    for (int i = 0; i < 4; ++i) b[9 + i] = static_cast<uint8_t>(total >> (8 * i));
    *block = b;
    *allocated = 1;
    return 1;
}

void gv_fill_defaults(uint8_t* block) {
    gv_current = block + GV_HEADER_SIZE;
    uint8_t* r = gv_current;
    if (gv_allocated) {
        set_counted(r + GV_OPERATOR, GV_OPERATOR_WIDTH, GV_DEFAULT_OPERATOR, UT_STR_MAX);
        set_counted(r + GV_PROGRAM, GV_PROGRAM_WIDTH, gv_own_name.view(), UT_STR_MAX);
        r[GV_LEVEL] = 0;
        set_counted(r + GV_LICENSEE, GV_LICENSEE_WIDTH, GV_DEFAULT_LICENSEE, UT_LICENSEE_MAX);
        r[GV_RUN_PROGRAM] = 0;
        r[GV_RUN_TAIL] = 0;
        r[GV_RESTART] = 0;
        r[GV_FORM] = UT_FORM_COUNTED;
        gv_from_menu = 0;
        return;
    }
    gv_from_menu = 1;
    ::gv_check_record(r);
    if (r[GV_FORM] == UT_FORM_NUL) {
        ::gv_convert_record(r, gv_nul_to_counted, UT_FORM_COUNTED);
    } else {
        // No length byte reaches past its field.
        ::gv_for_each_text_field(
            [](uint8_t* field, int width) {
                if (field[0] > width - 1) field[0] = static_cast<uint8_t>(width - 1);
            },
            r);
    }
}

void gv_find_own_path() {
    const char* own = arg_value(0);
    std::string path = std::strlen(own) <= static_cast<size_t>(UT_PATH_MAX) ? own : "";
    char dir[80], name[80], ext[80];
    ::path_split(path.c_str(), dir, name, ext);
    gv_own_path = pstr(path);
    gv_own_dir = pstr(dir);
    gv_own_name = pstr(name);
    gv_own_ext = pstr(ext);
}

void gv_exit_free() {
    if (gv_allocated && gv_block_ptr != nullptr) {
        heap_free(gv_block_ptr);
        gv_block_ptr = nullptr;
        gv_current = nullptr;
        gv_allocated = 0;
    }
}

void gv_attach() {
    if (g_attached) return;
    g_attached = true;
    uint8_t* block = nullptr;
    int allocated = 0;
    if (!gv_find_or_allocate(GV_SIGNATURE, GV_RECORD_SIZE, &block, &allocated)) {
        std::printf("%s\n", GV_NO_BLOCK_TEXT);
        std::fflush(stdout);
        std::exit(MEM_EXIT_FATAL);
    }
    gv_block_ptr = block;
    gv_allocated = allocated;
    gv_find_own_path();
    gv_fill_defaults(block);
    if (!g_exit_registered) {
        g_exit_registered = true;
        std::atexit(gv_exit_free);
    }
    char list[256];
    ::gv_make_search_list(list, gv_own_dir.str().c_str());
    path_search_list = pstr(list);
}

pstr gv_text(int offset, int width) {
    if (gv_current == nullptr) return pstr();
    int n = gv_current[offset];
    if (n > width - 1) n = width - 1;
    return pstr(std::string_view(reinterpret_cast<const char*>(gv_current + offset + 1), static_cast<size_t>(n)));
}

void gv_reset_for_tests() {
    gv_exit_free();
    g_attached = false;
    gv_current = nullptr;
    gv_block_ptr = nullptr;
    gv_allocated = 0;
    gv_from_menu = 0;
}

} // namespace ut
