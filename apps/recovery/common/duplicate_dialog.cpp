/*
 * Puts a refused key's two records before the operator and turns the keys pressed into a
 * FIX_CHOICE_* value. fix_ask_duplicate opens the window and loops: show_pair reads both records
 * from the temporary data file and fix_pair_line turns each into one line. Both reads go through
 * the one record buffer of the report file, so each line is built before the next read. Nothing is
 * deleted here; fix_resolve_duplicate acts on the value returned.
 */
#include "apps/recovery/common/duplicate_dialog.h"

#include <cstring>
#include <string>

#include "apps/recovery/common/duplicate_key.h"
#include "base/keyboard.h"
#include "base/windows.h"

namespace {

constexpr uint8_t PAIR_FILL = 31;
constexpr uint8_t PAIR_RECORD_ATTR = 78;
constexpr uint8_t PAIR_SHADOW = 8;
constexpr uint8_t SINGLE_LINE[WIN_BORDER_CHARS] = {196, 191, 179, 217, 196, 192, 179, 218};

}  // namespace

// out needs FIX_PAIR_WIDTH + 1 bytes, 76 in all, because the closing NUL is copied too.
void fix_pair_line(char* out, int report_file, int first_field) {
    const fld_table& table = rpt_field_tables[report_file];
    std::string line;
    for (int n = first_field - 1; n < table.field_count && line.size() < size_t(FIX_PAIR_WIDTH); ++n) {
        if (n < 0) continue;
        const fld_descriptor& field = table.fields[n];
        if (field.type == FLD_TYPE_MEMO || field.value == nullptr) continue;
        // The scan stops one byte short of the field's size, so a value that lacks its NUL is not
        // read past its end.
        line.append(field.value, strnlen(field.value, static_cast<size_t>(rpt_field_bytes(field) - 1)));
        line += " \263 ";
    }
    line.resize(FIX_PAIR_WIDTH, ' ');
    std::memcpy(out, line.c_str(), line.size() + 1);
}

namespace {

void show_pair(fix_file_run& run, const char* key, int32_t existing, int first_field, win_record* window) {
    const std::string heading = std::string(FIX_TEXT_KEY_VALUE) + "\"" + key + "\"";
    win_write(heading.c_str(), 0, 4, 1, window);
    uint8_t* buffer = rpt_records[run.report_file];
    char line[FIX_PAIR_WIDTH + 1];
    rec_get(run.temp_data.get(), run.temp_record, buffer);
    fix_pair_line(line, run.report_file, first_field);
    win_write(line, PAIR_RECORD_ATTR, 4, 2, window);
    // The existing record is read last and stays in the buffer, which is why fix_resolve_duplicate
    // reads the new one again before it builds a key.
    rec_get(run.temp_data.get(), existing, buffer);
    fix_pair_line(line, run.report_file, first_field);
    win_write(line, PAIR_RECORD_ATTR, 4, 3, window);
}

}  // namespace

int fix_ask_duplicate(fix_file_run& run, int index, const char* key, int32_t existing) {
    (void)index;
    // Without a window nobody can choose, so both records stay: no data is lost, but the new
    // record gets no key in this index.
    if (!win_open(0, 2, 20, 78, 4, PAIR_FILL, PAIR_FILL, PAIR_SHADOW, SINGLE_LINE, 0, "")) return FIX_CHOICE_BOTH;
    win_record* window = win_top;
    win_set_visible(1, window);
    win_refresh(window);
    std::string keys = FIX_TEXT_PAIR_KEYS;
    keys.resize(78, ' ');
    win_write(keys.c_str(), 0, 1, 4, window);
    const int fields = rpt_field_tables[run.report_file].field_count;
    int choice = FIX_CHOICE_NEW;
    int first = 1;
    for (bool done = false; !done;) {
        show_pair(run, key, existing, first, window);
        win_write("-->", 0, 1, choice == FIX_CHOICE_NEW ? 2 : 3, window);
        win_write("   ", 0, 1, choice == FIX_CHOICE_NEW ? 3 : 2, window);
        // A key that changes nothing, such as Left at the first field, is read over here without
        // drawing the pair again.
        for (bool taken = false; !taken;) {
            const uint8_t k = kbd_read_hook();
            taken = true;
            if (k == KEY_ESC) {
                choice = FIX_CHOICE_NEITHER;
                done = true;
            } else if (k == KEY_F10) {
                choice = FIX_CHOICE_BOTH;
                done = true;
            } else if (k == KEY_ENTER) {
                done = true;
            } else if (k == KEY_UP || k == KEY_DOWN) {
                choice = choice == FIX_CHOICE_NEW ? FIX_CHOICE_EXISTING : FIX_CHOICE_NEW;
            } else if (k == KEY_LEFT && first > 1) {
                --first;
            } else if (k == KEY_RIGHT && first < fields) {
                ++first;
            } else {
                taken = false;
            }
        }
    }
    win_close(&window);
    return choice;
}
