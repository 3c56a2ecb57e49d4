/*
 * Prints the manual held in man_viewer, either as a list (overview or index) or as a range of
 * pages. man_print asks for the kind, the range and the output name before anything is opened;
 * man_open_output then gives a handle, man_print_to passes it to the routine for that kind, and
 * man_print closes it. The lists are laid out again from start offsets recorded when the manual
 * was loaded, so they need the window size of that time. All output goes through write_bytes, and
 * the first false from it stops the printing.
 */
#include "menus/manual_print.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/keyboard.h"
#include "base/windows.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/output_device.h"
#include "forms/screen_saver.h"
#include "menus/manual_layout.h"
#include "menus/manual_viewer.h"
#include "menus/manual_views.h"
#include "platform/devices.h"
#include "platform/dos_file.h"

namespace {

// The order is tied to the MAN_PRINT_ letters: man_print takes the first character of the picked
// item as the kind, so a choice moved or inserted here needs its letter changed too.
const char* const PRINT_CHOICES = "Print Overview|Print Index|Print by Pages|Print by Chapters";
const char* const OUTPUT_TITLE = "Enter Output Device or FileName";
const char* const OUTPUT_DEFAULT = "PRN";
const char* const OWN_FILE_REFUSED = "Invalid File Name!! -- (NB: The suite's own files are not permitted)";
const char* const OVERWRITE_TITLE = "File Exists. Overwrite It (Y/N)";
const char* const NOT_READY = "Device not ready for OUTPUT -- Operation Aborted";
const char* const PRINTING = "Printing Manual.  Please Wait...";

// Extensions of the files the suite keeps its data, indexes, operators,
// settings, menus, manuals and screens in.
const char* const OWN_EXTENSIONS[] = {"DAT", "K1", "K2", "K3", "K4", "IDX", "PK1", "PWD", "CFG", "SET",
                                      "MEN", "QMU", "MAN", "QKW", "QKH", "QSW", "QSH"};

std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(kbd_upcase(static_cast<uint8_t>(c)));
    return out;
}

// The last component of a DOS-form name, without a trailing colon.
std::string last_component(const char* name) {
    std::string text = name != nullptr ? name : "";
    // The trailing colon goes first, or the cut at the last colon would leave nothing: "X.DAT:"
    // gives "X.DAT", and so does "A:X.DAT".
    if (!text.empty() && text.back() == ':') text.pop_back();
    const size_t cut = text.find_last_of("\\/:");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

std::string right_aligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Writes the bytes through the output-device writer (Abort/Retry on a
// failure, the pause on a key). False when printing is to stop.
bool write_bytes(int16_t handle, const std::string& bytes) {
    // The text is passed without a length, so a zero byte would end it early. The writer reports
    // through dev_print_status, which has to be read before the next write.
    dev_write_text(handle, bytes.c_str(), false);
    return dev_print_status == DEV_STATUS_OK;
}

// Prints lines, a form feed after every 60 and one at the end.
struct line_printer {
    int16_t handle;
    int count = 0;
    bool ok = true;

    // A coded line, without the blanks that pad it to its column.
    void line(const std::string& coded) {
        // Once a write has failed, ok stays false and later lines are dropped, so callers need not
        // test after each line.
        if (!ok) return;
        // Blanks are trimmed only after the codes are expanded, because the padding may itself be
        // a repeat code.
        std::string text = man_print_text(coded);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        ok = write_bytes(handle, text + "\r\n");
        // Only written lines count. 120 lines give a form feed after the 60th and after the 120th,
        // and the caller's closing one makes a third.
        if (ok && ++count == MAN_PRINT_PAGE_LINES) form_feed();
    }
    void form_feed() {
        if (ok) ok = write_bytes(handle, "\f");
        count = 0;
    }
};

bool print_overview(int16_t handle) {
    line_printer out{handle};
    const man_screen_table& table = man_viewer.overview_pages;
    for (int p = 1; p <= table.count && out.ok; ++p) {
        const man_overview_screen screen = man_overview_layout(man_viewer.manual, table.start[p], man_window_rows(),
                                                               man_window_columns());
        // The rows after the last record of a screen page are filler.
        size_t used = screen.lines.size();
        while (used > 0 && screen.lines[used - 1].empty()) --used;
        // Blank rows between records are still printed; only those at the end of the screen page
        // were cut off.
        for (size_t r = 0; r < used; ++r) out.line(screen.lines[r]);
    }
    out.form_feed();
    return out.ok;
}

bool print_index(int16_t handle) {
    line_printer out{handle};
    const man_screen_table& table = man_viewer.index_pages;
    for (int p = 1; p <= table.count && out.ok; ++p) {
        const man_index_screen screen = man_index_layout(man_viewer.manual, table.start[p], man_window_rows(),
                                                         man_window_columns(), table.heading_before[p]);
        // On paper the columns follow one another, the whole left one before the right one, which
        // keeps the entries in file order.
        for (const auto& column : screen.rows)
            for (const man_index_row& row : column)
                if (row.kind != MAN_ROW_BLANK) out.line(row.text);
    }
    out.form_feed();
    return out.ok;
}

bool print_pages(int16_t handle, int first, int last) {
    const man_file& m = man_viewer.manual;
    for (int page = first; page <= last; ++page) {
        // Page 12 gives "Page :   12", 11 characters, which are then moved right behind 66 blanks
        // to fill 77 columns.
        const std::string heading = "Page : " + right_aligned(std::to_string(page), 4);
        if (!write_bytes(handle, right_aligned(heading, MAN_PRINT_HEADING_WIDTH) + "\r\n")) return false;
        const std::vector<man_string> strings = man_page_strings(m, page);
        // The last string of a page holds its cross references and is not printed. The empty case
        // is tested first because size() - 1 would wrap round to a huge number. With 71 strings
        // there are 70 lines, of which the first 60 are printed.
        const size_t lines = strings.empty() ? 0 : std::min<size_t>(strings.size() - 1, MAN_PRINT_PAGE_LINES);
        for (size_t k = 0; k < lines; ++k)
            if (!write_bytes(handle, man_print_text(man_string_text(m, strings[k])) + "\r\n")) return false;
        if (!write_bytes(handle, "\f")) return false;
    }
    return true;
}

// The prompt takes checks that return int, so the viewer's bool checks are wrapped.
int range_check_page(const char* text) { return man_check_page(text) ? 1 : 0; }
int range_check_chapter(const char* text) { return man_check_chapter(text) ? 1 : 0; }

// The beginning and ending prompts of a range; false after Esc or when
// the ending lies before the beginning.
bool ask_range(const char* what, int initial, msg_check check, int* first, int* last) {
    const std::string error = std::string(what) + " Out Of Range.";
    char result[16] = {};
    const std::string begin_title = std::string("Please Enter The Beginning ") + what;
    msg_prompt_value(result, 'C', begin_title.c_str(), std::to_string(initial).c_str(), "4#", error.c_str(), check,
                     nullptr);
    if (fld_exit_key == KEY_ESC) return false;
    *first = man_number_of(result);
    const std::string end_title = std::string("Please Enter The Ending ") + what;
    msg_prompt_value(result, 'C', end_title.c_str(), std::to_string(*first).c_str(), "4#", error.c_str(), check,
                     nullptr);
    if (fld_exit_key == KEY_ESC) return false;
    *last = man_number_of(result);
    // The prompts check each number alone; only here are the two compared. *first is already set
    // when this fails, so callers must not use the range after false.
    return *first >= 1 && *last >= *first;
}

bool ask_overwrite() {
    char answer[8] = {};
    msg_prompt_value(answer, 'C', OVERWRITE_TITLE, "N", "1U", "", nullptr, nullptr);
    return fld_exit_key != KEY_ESC && (answer[0] == 'Y' || answer[0] == 'y');
}

}  // namespace

// Steps through the same codes as man_fit, but drops attributes and writes repeats out in full: a
// repeat code with count 5 and '-' gives "-----".
std::string man_print_text(const std::string& coded) {
    std::string out;
    for (size_t i = 0; i < coded.size(); ++i) {
        const auto b = static_cast<uint8_t>(coded[i]);
        if (b == MAN_CODE && i + 2 < coded.size() && static_cast<uint8_t>(coded[i + 1]) == MAN_CODE_ATTRIBUTE) {
            i += 2;
        } else if (b == MAN_CODE && i + 3 < coded.size() && static_cast<uint8_t>(coded[i + 1]) == MAN_CODE_REPEAT) {
            out.append(static_cast<uint8_t>(coded[i + 2]),
                       static_cast<char>(prn_char(static_cast<uint8_t>(coded[i + 3]), PRN_SIMPLE)));
            i += 3;
        } else if (b == MAN_CODE) {
            break;  // a code cut short ends the line
        } else {
            out += static_cast<char>(prn_char(b, PRN_SIMPLE));
        }
    }
    return out;
}

int man_check_device(const char* name) {
    std::string text = name != nullptr ? name : "";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first);
    // Blanks around the name are accepted and blanks inside it refused, which lets man_print drop
    // every blank from the name later. File names pass as well as devices.
    if (text.empty() || text.find(' ') != std::string::npos) return 0;
    return dos_device_from_path(text.c_str()) == DOS_DEVICE_CON ? 0 : 1;
}

bool man_output_refused(const char* name) {
    const std::string last = upper(last_component(name));
    // The directory is already cut off, so a dot in it is not taken for the extension's. Only the
    // last dot counts: "OLD.DAT.TXT" passes and "OLD.TXT.DAT" is refused.
    const size_t dot = last.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string extension = last.substr(dot + 1);
    return std::any_of(std::begin(OWN_EXTENSIONS), std::end(OWN_EXTENSIONS),
                       [&](const char* own) { return extension == own; });
}

// chapter_pages needs an entry after the last chapter. If chapters 2 and 3 start on pages 5 and 9,
// chapter 2 alone gives 5 to 8. If both start on page 5, the end would be 4 and is raised to 5.
// The clamping relies on a manual of at least one page, since std::clamp needs its lower bound not
// above its upper.
bool man_chapter_pages(int first_chapter, int last_chapter, int* first_page, int* last_page) {
    const man_file& m = man_viewer.manual;
    if (first_chapter < 1 || last_chapter > m.chapters || last_chapter < first_chapter) return false;
    *first_page = m.chapter_pages[static_cast<size_t>(first_chapter)];
    *last_page = std::max(*first_page, m.chapter_pages[static_cast<size_t>(last_chapter + 1)] - 1);
    *first_page = std::clamp(*first_page, 1, m.pages);
    *last_page = std::clamp(*last_page, *first_page, m.pages);
    return true;
}

bool man_print_to(int16_t handle, char kind, int first_page, int last_page) {
    switch (kind) {
    case MAN_PRINT_OVERVIEW:
        return print_overview(handle);
    case MAN_PRINT_INDEX:
        return print_index(handle);
    // Pages and chapters both come here, as man_print has already turned chapters into pages.
    default:
        return print_pages(handle, first_page, last_page);
    }
}

int16_t man_open_output(const char* name) {
    int16_t handle = -1;
    const dos_device_id device = dos_device_from_path(name);
    if (device == DOS_DEVICE_CON) return -1;  // the prompt refuses it already
    if (device == DOS_DEVICE_NONE) {
        // Tested before any open, so a refused name reaches neither the overwrite question nor
        // dos_create. Devices skip this test.
        if (man_output_refused(name)) {
            msg_alert(OWN_FILE_REFUSED);
            return -1;
        }
        if (dos_open(name, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) == DOS_OK) {
            // The open only shows that the file exists; its handle is given back before dos_create
            // opens the same name.
            dos_close(handle);
            handle = -1;
            if (!ask_overwrite()) return -1;
        }
    }
    // A device opens as the device; a file is created or truncated.
    if (dos_create(name, 0, &handle) != DOS_OK) {
        msg_alert(NOT_READY);
        return -1;
    }
    return handle;
}

void man_print(int current_page) {
    std::string chosen;
    man_xref_pick(&chosen, PRINT_CHOICES);
    if (chosen.empty()) return;
    const char kind = chosen[0];
    int first = 1, last = 1;
    if (kind == MAN_PRINT_PAGES) {
        if (!ask_range("Page", current_page, range_check_page, &first, &last)) return;
    } else if (kind == MAN_PRINT_CHAPTERS) {
        int first_chapter = 0, last_chapter = 0;
        if (!ask_range("Chapter", current_page, range_check_chapter, &first_chapter, &last_chapter)) return;
        if (!man_chapter_pages(first_chapter, last_chapter, &first, &last)) return;
    }
    char name[32] = {};
    msg_prompt_value(name, 'C', OUTPUT_TITLE, OUTPUT_DEFAULT, "12U", man_rules_in_use->con_refused, man_check_device,
                     nullptr);
    if (fld_exit_key == KEY_ESC) return;
    std::string device;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p != ' ') device += *p;

    // No screen saver while the printing runs.
    const int16_t saved_delay = ssv_delay;
    // Put back at the end whether or not the output could be opened, so no return may be added in
    // between.
    ssv_delay = 0;
    const int16_t handle = man_open_output(device.c_str());
    if (handle >= 0) {
        win_message_line(nullptr, PRINTING);
        man_print_to(handle, kind, first, last);
        dos_close(handle);
        win_message_line(nullptr, "");
    }
    ssv_delay = saved_delay;
}
