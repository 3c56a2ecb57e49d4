/*
 * Wraps the main library's shared block so that it is found, filled and attached under the utility
 * rules. The own-path texts and search list are kept as length-prefixed copies, renewed after the
 * calls here that set them.
 */
#include "utilrt/base/shared_block.h"

#include "utilrt/base/base_rules.h"

namespace ut {

namespace {

pstr g_own_path, g_own_dir, g_own_name, g_own_ext, g_search_list;

// The counted views, taken anew from the main library's state.
void take_views() {
    g_own_path = pstr(::gv_own_path);
    g_own_dir = pstr(::gv_own_dir);
    g_own_name = pstr(::gv_own_name);
    g_own_ext = pstr(::gv_own_ext);
    g_search_list = pstr(::path_search_list);
}

void use_counted_block() {
    // Installs the rules only when others are in force, so each entry point can call this first.
    if (base_rules_in_force() != rt_profile::utility) base_rules_install(rt_profile::utility);
}

} // namespace

// Callers read through const references, so only take_views changes the texts behind them.
const pstr& gv_own_path = g_own_path;
const pstr& gv_own_dir = g_own_dir;
const pstr& gv_own_name = g_own_name;
const pstr& gv_own_ext = g_own_ext;
const pstr& path_search_list = g_search_list;

bool gv_decode_address(const char* text, uint32_t* value) { return ::gv_decode_address(text, value); }

int gv_find_or_allocate(const char* signature, int32_t data_size, uint8_t** block, int* allocated) {
    use_counted_block();
    return ::gv_find_or_allocate(signature, data_size, block, allocated);
}

void gv_fill_defaults(uint8_t* block) {
    use_counted_block();
    ::gv_fill_defaults(block);
}

void gv_find_own_path() {
    ::gv_find_own_path();
    take_views();
}

void gv_exit_free() { ::gv_exit_free(); }

void gv_attach() {
    use_counted_block();
    ::gv_attach();
    take_views();
}

pstr gv_text(int offset, int width) {
    if (gv_current == nullptr) return pstr();
    int n = gv_current[offset];
    // The length byte uses one byte of the field, so a width of 9 yields at most 8 characters.
    if (n > width - 1) n = width - 1;
    return pstr(std::string_view(reinterpret_cast<const char*>(gv_current + offset + 1), static_cast<size_t>(n)));
}

void gv_reset_for_tests() {
    ::gv_reset_for_tests();
    take_views();
}

} // namespace ut
