#include "base/shared_block.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/command_line.h"
#include "base/memory.h"
#include "base/paths.h"
#include "platform/block_file.h"
#include "platform/dos_file.h"
#include "platform/dos_memory.h"
#include "platform/dos_program.h"

uint8_t* gv_current = nullptr;
uint8_t* gv_block_ptr = nullptr;
int gv_allocated = 0;
int gv_from_menu = 0;
char gv_own_path[80] = "";
char gv_own_dir[80] = "";
char gv_own_name[80] = "";
char gv_own_ext[80] = "";
char path_search_list[256] = "";

static void release_dos_block(void* block) { dos_free(block); }
const gv_block_rules gv_standard_rules = {GV_FORM_NUL, dos_alloc_high, release_dos_block, "\n\r"};
const gv_block_rules* gv_rules_in_use = &gv_standard_rules;

namespace {

bool g_attached = false;
bool g_exit_registered = false;
char g_program_list[256] = "";
// How the block this program made is given back: by the rules it was made
// under.
void (*g_release)(void*) = nullptr;

// The fields that change form between the two string forms.
constexpr struct { int offset; int width; } CONVERTIBLE[] = {
    {GV_OPERATOR, GV_OPERATOR_WIDTH},
    {GV_PROGRAM, GV_PROGRAM_WIDTH},
    {GV_LICENSEE, GV_LICENSEE_WIDTH},
    {GV_RUN_PROGRAM, GV_RUN_PROGRAM_WIDTH},
};

bool holds_signature(const uint8_t* block, const char* signature) {
    size_t n = std::strlen(signature);
    if (n > 8) return false;
    if (std::memcmp(block, signature, n + 1) == 0) return true;
    return block[0] == n && std::memcmp(block + 1, signature, n) == 0;
}

// The signature in the form of the rules in force (9 bytes).
void write_signature(uint8_t* block, const char* signature) {
    size_t n = std::strlen(signature);
    if (n > 8) n = 8;
    std::memset(block, 0, 9);
    if (gv_rules_in_use->form == GV_FORM_COUNTED) {
        block[0] = static_cast<uint8_t>(n);
        std::memcpy(block + 1, signature, n);
    } else {
        std::memcpy(block, signature, n);
    }
}

// Joins entries with ";" while the text stays within 255 characters; an
// entry that does not fit is left out whole, never cut.
void append_entry(std::string* list, const std::string& entry) {
    if (list->size() + 1 + entry.size() <= static_cast<size_t>(PATH_ENV_MAX)) {
        if (!list->empty()) *list += ';';
        *list += entry;
    }
}

// The Linux PATH as DOS-form directories (the ones under a mapped drive),
// as many whole entries as fit room characters.
std::string dos_form_of_linux_path(size_t room) {
    const char* v = std::getenv("PATH");
    std::string all = v != nullptr ? v : "";
    std::string out;
    size_t i = 0;
    while (i < all.size()) {
        size_t j = all.find(':', i);
        if (j == std::string::npos) j = all.size();
        std::string entry = all.substr(i, j - i);
        i = j + 1;
        char dos[DOS_PATH_MAX];
        if (!entry.empty() && dos_path_from_linux(entry.c_str(), dos, sizeof dos) &&
            out.size() + (out.empty() ? 0 : 1) + std::strlen(dos) <= room) {
            if (!out.empty()) out += ';';
            out += dos;
        }
    }
    return out;
}

// QKPATH ";" PATH ";" own directory, within 255 characters: QKPATH and the
// own directory are kept whole; PATH gets the room that is left, entry by
// entry. No entry is ever cut into another path.
void build_search_lists() {
    gv_make_search_list(path_search_list, gv_own_dir);
    char qkpath[PATH_ENV_MAX + 1];
    path_getenv(qkpath, "QKPATH");

    std::string programs = qkpath;
    append_entry(&programs, gv_own_dir);
    std::memcpy(g_program_list, programs.c_str(), programs.size() + 1);
}

} // namespace

void gv_make_search_list(char* dst, const char* own_dir) {
    char qkpath[PATH_ENV_MAX + 1];
    path_getenv(qkpath, "QKPATH");
    std::string own = own_dir;
    size_t fixed = std::strlen(qkpath) + 2;
    if (fixed + own.size() > static_cast<size_t>(PATH_ENV_MAX)) own.clear();
    std::string list = std::string(qkpath) + ";" + dos_form_of_linux_path(PATH_ENV_MAX - fixed - own.size()) + ";" + own;
    std::memcpy(dst, list.c_str(), list.size() + 1);
}

uint8_t* gv_find_handed_over(const char* signature) {
    for (int i = 1; i < arg_count(); ++i) {
        const char* arg = arg_value(i);
        if (std::strncmp(arg, "QKGV", 4) != 0) continue;
        uint32_t value = 0;
        if (!gv_decode_address(arg + 4, &value)) continue;
        uint8_t* b = block_file_attach(value);
        if (b != nullptr && holds_signature(b, signature)) return b;
    }
    return nullptr;
}

void gv_set_text(uint8_t* field, int width, const char* text) {
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(width - 1)) n = static_cast<size_t>(width - 1);
    std::memset(field, 0, static_cast<size_t>(width));
    std::memcpy(field, text, n);
}

void gv_init_block(uint8_t* block, const char* program_name) {
    std::memset(block, 0, GV_BLOCK_SIZE);
    std::memcpy(block, GV_SIGNATURE, 9);
    for (int i = 0; i < 4; ++i) block[9 + i] = static_cast<uint8_t>(GV_BLOCK_SIZE >> (8 * i));
    uint8_t* r = block + GV_HEADER_SIZE;
    gv_set_text(r + GV_OPERATOR, GV_OPERATOR_WIDTH, GV_DEFAULT_OPERATOR);
    gv_set_text(r + GV_PROGRAM, GV_PROGRAM_WIDTH, program_name);
    r[GV_LEVEL] = 0;
    gv_set_text(r + GV_LICENSEE, GV_LICENSEE_WIDTH, GV_DEFAULT_LICENSEE);
    r[GV_RUN_PROGRAM] = 0;
    r[GV_RUN_TAIL] = 0;
    r[GV_RESTART] = 0;
    r[GV_FORM] = GV_FORM_NUL;
}

void gv_encode_address(char* dst, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        uint8_t b = static_cast<uint8_t>(value >> (8 * i));
        dst[2 * i] = static_cast<char>('0' + (b & 15));
        dst[2 * i + 1] = static_cast<char>('0' + (b >> 4));
    }
    dst[8] = '\0';
}

bool gv_decode_address(const char* text, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '?') return false;
    }
    if (text[8] != '\0') return false;
    for (int i = 0; i < 4; ++i) {
        uint32_t low = static_cast<uint32_t>(text[2 * i]) & 15u;
        uint32_t high = static_cast<uint32_t>(text[2 * i + 1]) & 15u;
        v |= (low | (high << 4)) << (8 * i);
    }
    *value = v;
    return true;
}

void gv_counted_to_nul(uint8_t* field, int n) {
    uint8_t len = field[0];
    if (len > n - 1) {
        field[0] = 0;
        return;
    }
    std::memmove(field, field + 1, len);
    field[len] = 0;
}

void gv_nul_to_counted(uint8_t* field, int n) {
    int len = 0;
    while (len < n - 1 && field[len] != 0) ++len;
    std::memmove(field + 1, field, static_cast<size_t>(len));
    field[0] = static_cast<uint8_t>(len);
}

void* dos_alloc_high(int32_t size) {
    // Where in memory the block lies means nothing here: there is no arena
    // to keep in one piece, so it is allocated directly when it fits.
    int32_t need = (size + 15) / 16;
    int32_t largest = dos_largest_free() / 16;
    if (need > largest) return nullptr;
    return dos_alloc(size);
}

int gv_find_or_allocate(const char* signature, int32_t data_size, uint8_t** block, int* allocated) {
    *block = nullptr;
    *allocated = 0;
    if (uint8_t* handed = gv_find_handed_over(signature)) {
        *block = handed;
        return 1;
    }
    int32_t total = data_size + GV_HEADER_SIZE;
    auto* b = static_cast<uint8_t*>(gv_rules_in_use->allocate(total));
    if (b == nullptr) return 0;
    std::memset(b, 0, static_cast<size_t>(total));
    write_signature(b, signature);
    for (int i = 0; i < 4; ++i) b[9 + i] = static_cast<uint8_t>(total >> (8 * i));
    g_release = gv_rules_in_use->release;
    *block = b;
    *allocated = 1;
    return 1;
}

void gv_fill_defaults(uint8_t* block) {
    gv_current = block + GV_HEADER_SIZE;
    uint8_t* r = gv_current;
    const bool counted = gv_rules_in_use->form == GV_FORM_COUNTED;
    if (gv_allocated) {
        gv_init_block(block, gv_own_name);
        if (counted) {
            write_signature(block, GV_SIGNATURE);
            gv_convert_record(r, gv_nul_to_counted, GV_FORM_COUNTED);
        }
        gv_from_menu = 0;
        return;
    }
    gv_from_menu = 1;
    gv_check_record(r);
    if (counted) {
        if (r[GV_FORM] == GV_FORM_NUL) {
            gv_convert_record(r, gv_nul_to_counted, GV_FORM_COUNTED);
        } else {
            // No length byte reaches past its field.
            for (const auto& f : CONVERTIBLE)
                if (r[f.offset] > f.width - 1) r[f.offset] = static_cast<uint8_t>(f.width - 1);
        }
    } else if (r[GV_FORM] == GV_FORM_COUNTED) {
        gv_convert_record(r, gv_counted_to_nul, GV_FORM_NUL);
    } else {
        for (const auto& f : CONVERTIBLE) r[f.offset + f.width - 1] = 0;
    }
}

void gv_check_record(uint8_t* r) {
    // What another program left is checked before it is used: a level
    // outside 0..9 counts as 0, and no length byte reaches past its field.
    if (r[GV_LEVEL] > 9) r[GV_LEVEL] = 0;
    if (r[GV_RUN_TAIL] > GV_RUN_TAIL_WIDTH - 1) r[GV_RUN_TAIL] = GV_RUN_TAIL_WIDTH - 1;
}

void gv_convert_record(uint8_t* r, void (*convert)(uint8_t* field, int width), char form) {
    // The converted record is built apart and written back with the form
    // flag last, so that the block never shows one form's flag over the
    // other form's texts.
    uint8_t copy[GV_RECORD_SIZE];
    std::memcpy(copy, r, sizeof copy);
    for (const auto& f : CONVERTIBLE) convert(copy + f.offset, f.width);
    std::memcpy(r, copy, GV_FORM);
    std::atomic_thread_fence(std::memory_order_release);
    r[GV_FORM] = static_cast<uint8_t>(form);
}

void gv_for_each_text_field(void (*visit)(uint8_t* field, int width), uint8_t* r) {
    for (const auto& f : CONVERTIBLE) visit(r + f.offset, f.width);
}

void gv_find_own_path() {
    const char* own = arg_value(0);
    size_t n = std::strlen(own);
    if (n > 79) n = 0; // never cut into another path
    std::memcpy(gv_own_path, own, n);
    gv_own_path[n] = '\0';
    path_split(gv_own_path, gv_own_dir, gv_own_name, gv_own_ext);
}

void gv_exit_free() {
    if (gv_allocated && gv_block_ptr != nullptr) {
        (g_release != nullptr ? g_release : gv_rules_in_use->release)(gv_block_ptr);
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
        std::string text = std::string(GV_NO_BLOCK_TEXT) + gv_rules_in_use->line_end;
        uint32_t done = 0;
        dos_write(1, text.c_str(), static_cast<uint32_t>(text.size()), &done);
        mem_halt(MEM_EXIT_FATAL);
    }
    gv_block_ptr = block;
    gv_allocated = allocated;
    gv_find_own_path();
    gv_fill_defaults(block);
    if (!g_exit_registered) {
        g_exit_registered = true;
        std::atexit(gv_exit_free);
    }
    build_search_lists();
}

int gv_level() {
    if (gv_current == nullptr || gv_current[GV_LEVEL] > 9) return 0;
    return gv_current[GV_LEVEL];
}

const char* gv_program_search_list() { return g_program_list; }

void gv_reset_for_tests() {
    gv_exit_free();
    g_attached = false;
    gv_current = nullptr;
    gv_block_ptr = nullptr;
    gv_allocated = 0;
    gv_from_menu = 0;
}
