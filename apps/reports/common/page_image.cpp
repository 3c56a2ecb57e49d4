#include "apps/reports/common/page_image.h"

#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/page_output.h"
#include "apps/reports/common/printer_codes.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/run_options.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/output_device.h"

std::vector<rpt_page_line> rpt_page;
int rpt_line_width = 0;
int rpt_current_line = 1;
int16_t rpt_page_number = 1;
bool rpt_page_has_content = false;
int rpt_horizontal_offset = 0;

namespace {

// The band texts: [level][band], level 0 for the report bands; entry i of
// a band is line i (entry 0 unused).
std::vector<std::string> g_store[RPT_LEVEL_COUNT + 1][RPT_BAND_COUNT + 1];
const std::string g_empty;
// The alignment test is asked on the first printed page only.
bool g_alignment_pending = false;

bool screen_device() { return std::strstr(rpt_device, "CON") != nullptr; }
bool disk_device() { return std::strstr(rpt_device, "DSK") != nullptr; }

void fill_store(std::vector<std::string>* store, int lines, const char* const* texts) {
    store->assign(1, std::string());
    for (int i = 1; i <= lines; ++i) {
        std::string text = texts != nullptr && texts[i] != nullptr ? texts[i] : "";
        if (int(text.size()) > rpt_line_width) text.resize(size_t(rpt_line_width));
        store->push_back(text);
    }
}

// Text of the line for the output: no control byte (a CR, LF, BS, BEL,
// ESC or form feed in a field would act on the device) and the printer's
// extended characters.
std::string printable(const std::string& text) {
    std::string out(text.size(), ' ');
    prn_text(out.data(), text.c_str(), PRN_EXTENDED);
    out.resize(std::strlen(out.c_str()));
    // A NUL inside the text ended the copy: the rest stays blank.
    out.resize(text.size(), ' ');
    return out;
}

void write_piece(const std::string& text, bool newline) {
    const std::string piece = printable(text);
    rpt_output(piece.data(), piece.size(), newline);
}

// The page's lines, gathered and sent in one write.
void print_lines() {
    rpt_begin_page_output();
    for (size_t n = 1; n < rpt_page.size(); ++n) rpt_print_line(rpt_page[n]);
    rpt_end_page_output();
}

void send_letters(const char* letters, int which) {
    char cleaned[RPT_CODE_LETTERS] = {};
    size_t n = 0;
    for (size_t i = 0; letters[i] != '\0' && i < RPT_CODE_LETTERS - 1; ++i) {
        if (letters[i] != ' ') cleaned[n++] = letters[i];
    }
    rpt_send_codes(cleaned, which);
}

char ask_aligned() {
    char answer[4] = "";
    msg_prompt_value(answer, 'C', RPT_TEXT_ALIGNED, "N", "U", "",
                     [](const char* text) -> int { return text[0] == 'Y' || text[0] == 'N'; },
                     nullptr);
    if (fld_exit_key == KEY_ESC) return '\0';
    return answer[0];
}

void pause_on_screen() {
    char blank[81];
    std::memset(blank, ' ', 80);
    blank[80] = '\0';
    const int length = int(std::strlen(RPT_TEXT_PRESS_KEY));
    win_write(RPT_TEXT_PRESS_KEY, RPT_BOX_ATTR, (80 - length) / 2 + 1, 25, nullptr);
    kbd_read_hook();
    win_write(blank, 0x07, 1, 25, nullptr);
}

}  // namespace

void rpt_alloc_page() {
    rpt_line_width = rpt_report != nullptr ? rpt_report->line_width : 80;
    if (rpt_line_width < 1) rpt_line_width = 1;
    rpt_page.assign(size_t(rpt_page_length < 1 ? 1 : rpt_page_length) + 1, rpt_page_line{});
    rpt_clear_page();
}

void rpt_clear_page() {
    for (rpt_page_line& line : rpt_page) {
        line.text.assign(size_t(rpt_line_width), ' ');
        line.attrs.clear();
    }
}

void rpt_build_bands() {
    rpt_alloc_page();
    for (auto& level : g_store)
        for (auto& band : level) band.clear();
    if (rpt_report == nullptr) return;
    for (int b = 1; b <= RPT_BAND_COUNT; ++b) {
        fill_store(&g_store[0][b], rpt_report->report_lines[b], rpt_report->report_texts[b]);
        for (int l = 1; l <= RPT_LEVEL_COUNT; ++l) {
            fill_store(&g_store[l][b], rpt_report->level_lines[l][b], rpt_report->level_texts[l][b]);
        }
    }
    g_alignment_pending = rpt_report->alignment_test;
    rpt_current_line = 1;
    rpt_page_number = 1;
    rpt_page_has_content = false;
    rpt_horizontal_offset = 0;
}

const std::string& rpt_stored_text(int level, int band, int line) {
    if (level < 0 || level > RPT_LEVEL_COUNT || band < 1 || band > RPT_BAND_COUNT) return g_empty;
    const std::vector<std::string>& store = g_store[level][band];
    if (line < 1 || line >= int(store.size())) return g_empty;
    return store[size_t(line)];
}

std::string* rpt_page_text(int line) {
    if (line < 1 || line >= int(rpt_page.size())) return nullptr;
    return &rpt_page[size_t(line)].text;
}

void rpt_add_attr(const char* off, const char* on, int column) {
    if (rpt_current_line < 1 || rpt_current_line >= int(rpt_page.size())) return;
    rpt_attr_node node{};
    node.column = uint8_t(column < 1 ? 1 : column > RPT_END_OF_LINE ? RPT_END_OF_LINE : column);
    std::strncpy(node.off, off, RPT_CODE_LETTERS - 1);
    std::strncpy(node.on, on, RPT_CODE_LETTERS - 1);
    std::vector<rpt_attr_node>& nodes = rpt_page[size_t(rpt_current_line)].attrs;
    // In front of the first node whose column is not below its own; but
    // behind the first node when that one has the same column and others
    // follow it.
    size_t at = 0;
    while (at < nodes.size() && nodes[at].column < node.column) ++at;
    if (at == 0 && nodes.size() >= 2 && nodes[0].column == node.column) at = 1;
    nodes.insert(nodes.begin() + long(at), node);
}

void rpt_print_line(const rpt_page_line& line) {
    if (screen_device()) {
        write_piece(line.text.substr(0, RPT_SCREEN_LINE), true);
        return;
    }
    size_t from = 0;
    for (const rpt_attr_node& node : line.attrs) {
        size_t to = node.column == RPT_END_OF_LINE ? line.text.size() : size_t(node.column - 1);
        if (to > line.text.size()) to = line.text.size();
        if (to < from) to = from;
        if (to > from) write_piece(line.text.substr(from, to - from), false);
        send_letters(node.off, RPT_CODE_OFF);
        send_letters(node.on, RPT_CODE_ON);
        from = to;
    }
    // Control bytes print as blanks: they are cut with the other trailing ones.
    std::string rest = printable(line.text.substr(from));
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    write_piece(rest, true);
}

void rpt_print_page() {
    if (g_alignment_pending && !screen_device() && !disk_device()) {
        for (;;) {
            print_lines();
            const char answer = ask_aligned();
            if (answer == 'Y') break;
            if (dev_print_status != DEV_STATUS_OK) break;
        }
        g_alignment_pending = false;
    }
    print_lines();
    rpt_abort_check();
    rpt_page_has_content = false;
    rpt_clear_page();
    if (rpt_pause_each_page) pause_on_screen();
}
