#include "utilrt/menus/choose_box.h"

#include <cstring>
#include <string>

#include "utilrt/menus/menus_rules.h"

namespace ut {

namespace {

// A counted text as a NUL-ended one for the main module; a list cut at a
// 0 byte, which no list holds.
std::string c_text(const pstr& text) { return pstr_c(text); }

// Runs a main-module call that writes a NUL-ended result and copies it
// into a counted text.
template <typename Call>
void into(pstr* out, Call call) {
    char buffer[CHS_LIST_MAX + 1] = {};
    call(buffer);
    if (out != nullptr) out->assign(buffer);
}

} // namespace

void chs_split_list(pstr* out, const pstr& list) {
    const std::string text = c_text(list);
    into(out, [&](char* buffer) { ::chs_split_list(buffer, text.c_str()); });
}

void chs_column_text(pstr* out, const pstr& even_list, int width, int n) {
    const std::string text = c_text(even_list);
    into(out, [&](char* buffer) { ::chs_column_text(buffer, text.c_str(), width, n); });
}

char chs_first_char(const pstr& cell) { return ::chs_first_char(c_text(cell).c_str()); }

bool chs_select_by_letter(uint8_t key) { return ::chs_select_by_letter(key); }

namespace {

// Runs one of the main module's boxes on the lists as NUL-ended texts, with
// the result starting as *result; the message and the result come back as
// counted texts.
template <typename Box>
int run_box(pstr* out, const pstr& values, const pstr& display, pstr* result, Box box) {
    const std::string v = c_text(values);
    const std::string d = c_text(display);
    char message[CHS_MESSAGE_SIZE] = {};
    char chosen[CHS_LIST_MAX + 1] = {};
    if (result != nullptr) {
        const std::string before = c_text(*result);
        std::memcpy(chosen, before.data(), before.size());
    }
    const int answer = box(message, v.c_str(), d.c_str(), chosen, sizeof chosen);
    if (out != nullptr) out->assign(message);
    if (result != nullptr) result->assign(chosen);
    return answer;
}

} // namespace

int chs_choose(pstr* out, const pstr& values, const pstr& display, pstr* result) {
    return run_box(out, values, display, result, ::chs_choose);
}

int chs_choose_check(pstr* out, const pstr& values, const pstr& display, pstr* field) {
    return run_box(out, values, display, field, ::chs_choose_check);
}

void chs_init() {
    menus_rules_install(rt_profile::utility);
    chs_esc_allowed = 0;
    chs_help_hook = chs_default_help;
}

} // namespace ut
