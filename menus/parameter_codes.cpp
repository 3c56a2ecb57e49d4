#include "menus/parameter_codes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "base/strings.h"
#include "base/video.h"
#include "forms/dos_command.h"
#include "forms/field_editor.h"
#include "forms/file_chooser.h"
#include "forms/message_boxes.h"
#include "menus/choose_box.h"

namespace {

// Copies s into a NUL-ended buffer of size bytes, cut to fit.
void copy_out(char* out, size_t size, const std::string& s) {
    if (size == 0) return;
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

void trim_right(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// The argument of the code whose A8h byte is at p, taken out of text.
std::string take_argument(std::string& text, size_t p) {
    size_t open = p + 2;
    if (open >= text.size() || text[open] != '(') return {};
    size_t i = open + 1;
    int depth = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            break;
        }
    }
    // i is the closing parenthesis, or the end of the text when none closes.
    std::string argument = text.substr(open + 1, i - (open + 1));
    text.erase(open, (i < text.size() ? i + 1 : i) - open);
    return argument;
}

// Runs a service that fills a text; a missing service chooses nothing.
template <typename Fn, typename... Args>
bool ask(std::string& value, Fn fn, Args... args) {
    if (fn == nullptr) return false;
    char buffer[RUN_COMMAND_MAX + 1] = {};
    int ok = fn(buffer, sizeof buffer, args...);
    value = buffer;
    return ok != 0;
}

bool expand(std::string& text, run_value_form form = RUN_VALUES_AS_THEY_ARE);

// The argument of the code at p, itself expanded; false when one of its own
// codes was abandoned.
bool expanded_argument(std::string& text, size_t p, std::string& argument) {
    argument = take_argument(text, p);
    return expand(argument);
}

// The value of the code at p (its arguments taken out of text); false when
// the operator abandoned it.
bool code_value(std::string& text, size_t p, std::string& value) {
    const run_macro_services& hooks = run_macro_hooks;
    value.clear();
    switch (text[p + 1]) {
    case '@': {
        std::string title;
        if (!expanded_argument(text, p, title)) return false;
        if (title.size() > RUN_PROMPT_TITLE_MAX) title.resize(RUN_PROMPT_TITLE_MAX);
        bool ok = ask(value, hooks.prompt_value, title.c_str());
        trim_right(value);
        return ok;
    }
    case 'C': {
        std::string values, display;
        if (!expanded_argument(text, p, values)) return false;
        if (!expanded_argument(text, p, display)) return false;
        return ask(value, hooks.choose, values.c_str(), display.c_str());
    }
    case 'D': {
        std::string title, mask;
        if (!expanded_argument(text, p, title)) return false;
        if (!expanded_argument(text, p, mask)) return false;
        if (mask.empty()) {
            mask = title;
            title.clear();
        }
        if (mask.size() > RUN_FILE_MASK_MAX) mask.resize(RUN_FILE_MASK_MAX);
        copy_out(run_file_mask, sizeof run_file_mask, mask);
        if (!title.empty()) {
            if (title.size() > RUN_PROMPT_TITLE_MAX) title.resize(RUN_PROMPT_TITLE_MAX);
            ask(value, hooks.prompt_file, title.c_str());
        } else {
            ask(value, hooks.choose_file, mask.c_str());
        }
        trim_right(value);
        return !value.empty();
    }
    case 'E': {
        std::string name;
        if (!expanded_argument(text, p, name)) return false;
        const char* v = hooks.environment ? hooks.environment(name.c_str()) : nullptr;
        if (v != nullptr) value = v;
        return true;
    }
    case 'K':
        if (hooks.standard_keyboard && hooks.standard_keyboard()) value = "-K";
        return true;
    case 'L':
        if (hooks.lcd_attributes && hooks.lcd_attributes()) value = "-LCD";
        return true;
    default:
        return true;
    }
}

// The value as it goes into the text, in at most room characters. As a
// word, a value too long for the room loses characters before it is
// quoted, never a closing quote.
std::string inserted(std::string value, size_t room, run_value_form form) {
    if (form == RUN_VALUES_AS_THEY_ARE) {
        if (value.size() > room) value.resize(room);
        return value;
    }
    std::string word = dos_command_word(value);
    while (word.size() > room && !value.empty()) {
        value.pop_back();
        word = dos_command_word(value);
    }
    return word.size() > room ? std::string() : word;
}

// Expands the codes of text from left to right. Each value takes the place
// of its code and the scan resumes after it, so no value is expanded.
bool expand(std::string& text, run_value_form form) {
    size_t from = 0;
    for (;;) {
        size_t p = text.find(RUN_CODE_INTRODUCER, from);
        if (p == std::string::npos || p + 1 >= text.size()) return true;
        std::string value;
        bool ok = code_value(text, p, value);
        if (value.size() > RUN_VALUE_MAX) value.resize(RUN_VALUE_MAX);
        size_t rest = text.size() - 2;
        value = inserted(value, rest < RUN_COMMAND_MAX ? RUN_COMMAND_MAX - rest : 0, form);
        text.replace(p, 2, value);
        if (!ok) return false;
        from = p + value.size();
    }
}

// The library's own dialogs behind the codes.
constexpr char PROMPT_PICTURE[] = "80X";

// The prompt's check routines get the field's buffer, which they may change.
int pick_file_check(const char* value) { return run_pick_file_hook(const_cast<char*>(value)); }

int prompt(char* out, size_t out_size, const char* title, msg_check check) {
    char answer[256];
    msg_prompt_value(answer, 'C', title, "", PROMPT_PICTURE, "", check, str_no_help);
    if (fld_exit_key == KEY_ESC) {
        copy_out(out, out_size, "");
        return 0;
    }
    copy_out(out, out_size, answer);
    return 1;
}

int prompt_value(char* out, size_t out_size, const char* title) {
    return prompt(out, out_size, title, nullptr);
}

int prompt_file(char* out, size_t out_size, const char* title) {
    return prompt(out, out_size, title, pick_file_check);
}

int choose_value(char* out, size_t out_size, const char* values, const char* display) {
    const uint8_t esc_allowed = chs_esc_allowed;
    chs_esc_allowed = 1;
    char message[CHS_MESSAGE_SIZE];
    char chosen[CHS_LIST_MAX + 1] = "";
    chs_choose(message, values, display, chosen, sizeof chosen);
    chs_esc_allowed = esc_allowed;
    copy_out(out, out_size, chosen);
    return fld_exit_key == KEY_ESC ? 0 : 1;
}

int choose_file(char* out, size_t out_size, const char* mask) {
    fch_choose_file(out, out_size, mask, FCH_PROGRAM_ATTRIBUTES, FCH_PROGRAM_EXCLUDED, 0, 0);
    return out_size > 0 && out[0] != '\0' ? 1 : 0;
}

const char* environment_value(const char* name) { return std::getenv(name); }
int standard_keyboard() { return kbd_enhanced ? 0 : 1; }
int lcd_attributes() { return vid_lcd ? 1 : 0; }

}  // namespace

run_macro_services run_macro_hooks = {
    prompt_value,      choose_value,      prompt_file,    choose_file,
    environment_value, standard_keyboard, lcd_attributes,
};

char run_file_mask[RUN_FILE_MASK_MAX + 1] = "";

int run_expand_macros(char* text, size_t text_size, run_value_form form) {
    if (text == nullptr || text_size == 0) return 1;
    std::string work(text, strnlen(text, text_size - 1));
    if (work.size() > RUN_COMMAND_MAX) work.resize(RUN_COMMAND_MAX);
    bool ok = expand(work, form);
    copy_out(text, text_size, work);
    return ok ? 1 : 0;
}

void run_macro_argument(char* out, size_t out_size, char* text, size_t p) {
    std::string work(text);
    std::string argument = p < work.size() ? take_argument(work, p) : std::string();
    copy_out(out, out_size, argument);
    std::memcpy(text, work.c_str(), work.size() + 1);
}

int run_pick_file_hook(char* value) {
    if (run_file_mask[0] == '\0') copy_out(run_file_mask, sizeof run_file_mask, "*.*");
    if (fld_exit_key == KEY_F2) {
        char chosen[FCH_PATH_MAX + 1];
        fch_choose_file(chosen, sizeof chosen, run_file_mask, FCH_PROGRAM_ATTRIBUTES,
                        FCH_PROGRAM_EXCLUDED, 0, 0);
        // The field holds the picture's places.
        copy_out(value, RUN_PROMPT_PLACES + 1, chosen);
        fld_exit_key = ' ';
    }
    return 1;
}
