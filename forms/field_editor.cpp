/*
 * Displays and edits one field whose shape is given by a picture string. fld_edit shows the value
 * through fld_display, lays it out with its literals in an editor object and runs the key loop. It
 * then strips the literals or reformats the number, writes the result over the caller's buffer and
 * displays it again. Inside the editor, loop sends characters to typed and take and other keys to
 * editing_key, and cursor movement rests mainly on step. The outcome also leaves through globals:
 * loop sets fld_exit_key, from which fld_edit works out fld_went_back and fld_counter.
 */
#include "forms/field_editor.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/numbers.h"
#include "base/sound.h"
#include "base/windows.h"
#include "forms/attribute_file.h"
#include "forms/pictures.h"

void fld_add_standard_exit_keys(char_set* set) {
    set_add_list(set, {KEY_CTRL_PGUP, KEY_UP, KEY_PGUP, KEY_DOWN, KEY_PGDN, KEY_CTRL_END, KEY_CTRL_PGDN,
                       KEY_CTRL_HOME});
    for (int k = KEY_F1; k <= KEY_F4; ++k) set_add(set, k);
    // F5 is left out because editing_key uses it to clear the field.
    for (int k = KEY_F6; k <= KEY_F10; ++k) set_add(set, k);
    // Alt+F1 falls in this range too, so the key loop has to test for the character picker before
    // it tests for exit keys.
    for (int k = KEY_SHIFT_F1; k <= KEY_ALT_F1 + 9; ++k) set_add(set, k);  // Shift, Ctrl, Alt + F1..F10
}

// The set itself is the string module's (zero until seeded, so seeding it
// here at start-up is safe whatever the order of the two modules).
[[maybe_unused]] static const bool exit_keys_seeded = [] {
    fld_add_standard_exit_keys(&fld_exit_keys);
    return true;
}();

uint8_t fld_exit_key = 0;
bool fld_went_back = false;
bool fld_changed = false;
// Goes up when a field is left forwards and down when it is left by Up, but fld_edit lowers it
// only while it is above 1.
int16_t fld_counter = 1;
// When set, a field of one place waits for an exit key instead of ending at the first accepted
// character.
bool fld_auto_exit_off = false;
uint8_t fld_default_attr_after = 0x70;
// Called before each key is read, with the cursor's screen position and the field's window.
void (*fld_key_hook)(int, int, win_record*) = nullptr;
// Called on Alt+F1 with a pointer to the key code, which it replaces by the chosen character; a
// non-zero result means one was picked.
int (*fld_character_picker)(uint8_t*, uint16_t, uint8_t) = nullptr;
const fld_key_rules fld_standard_keys = {&fld_exit_keys, true, 0};
const fld_key_rules* fld_key_rules_in_use = &fld_standard_keys;

namespace {

// Tones of the editor.
constexpr uint16_t REFUSE_HZ = 1000;
constexpr double REFUSE_SECONDS = 0.1;
constexpr uint16_t CLICK_HZ = 6000;
constexpr double CLICK_SECONDS = 0.01;

// The in-line run code of coded text: FFh 01h count character.
constexpr char CODE_ESCAPE = char(0xFF);
constexpr char CODE_RUN = 0x01;

bool is_word_char(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 128 && c <= 167);
}

// strchr also finds the terminating NUL, so zero has to be ruled out separately.
bool is_word_break(char c) { return std::strchr(" $()*,-./:[\\]", c) != nullptr && c != 0; }

uint8_t resolve_attribute(uint8_t attribute) {
    // Zero stands for the active colour, so a caller asks for attribute 0 itself by passing 255.
    if (attribute == 0) return cfg_attributes.active;
    if (attribute == 255) return 0;
    return attribute;
}

bool has_blind(const char* picture) { return std::strchr(picture, pic_chars.blind) != nullptr; }

char decimal_char() { return pic_decimal_char(); }

// One field being edited.
struct editor {
    int column = 0, row = 0;       // screen position of the field's first character
    win_record* window = nullptr;
    char type = 'C';
    // Has the same length as text, and place p of one belongs to place p of the other; whatever
    // rebuilds text must keep it so.
    std::string picture;           // expanded
    bool blind = false;
    int width = 0;                 // shown columns; 0 = all
    std::string text;              // the edit text, literals in place
    int pos = 1;                   // cursor place, 1-based
    int first_shown = 1;
    // Set by step when the cursor rests on the first or last place or was turned back by literals.
    bool at_edge = false;
    // Set before each key and cleared by a refusal or an editing key; a one-place field ends by
    // itself only while it is set.
    bool accepted = false;
    // On for numbers: the first number character typed replaces the old value, but an editing key
    // pressed before it switches this off and keeps the value.
    bool clear_on_first_key = false;
    int length = 0, decimals = 0;  // numeric fields
    size_t entry_length = 0;       // of the buffer at entry
    uint8_t key = 0;
    bool extended = false;

    bool numeric() const { return type == 'N'; }
    int last() const { return int(text.size()); }
    bool is_literal(int place) const { return !pic_is_template(picture[size_t(place - 1)]); }
    // The 1-based place of the decimal character, or 0 when the picture has none or no such
    // character is in use.
    int separator_place() const {
        size_t at = decimal_char() ? picture.find(decimal_char()) : std::string::npos;
        return at == std::string::npos ? 0 : int(at) + 1;
    }

    void click() {
        // End takes many steps in one go and a one-place field has nowhere to move, so both stay
        // silent.
        if (!(key == KEY_END && extended) && last() != 1) snd_tone_for(CLICK_HZ, CLICK_SECONDS);
    }
    void refuse() {
        snd_tone_for(REFUSE_HZ, REFUSE_SECONDS);
        accepted = false;
    }

    void place_cursor() {
        cur_record where{};
        where.row = uint8_t(row);
        where.column = uint8_t(column + pos - first_shown);
        cur_control(CUR_MOVE, &where);
    }

    void draw() {
        if (blind) return;
        std::string shown = width ? text.substr(size_t(first_shown - 1), size_t(width)) : text;
        // Column and row are already screen positions, so no window is passed.
        win_write(shown.c_str(), cfg_attributes.edit, column, row, nullptr);
    }

    void draw_place(int place) {
        if (width && (place < first_shown || place >= first_shown + width)) return;
        char cell[2] = {blind ? ' ' : text[size_t(place - 1)], 0};
        win_write(cell, cfg_attributes.edit, column + place - first_shown, row, nullptr);
    }

    // Keeps the cursor inside the shown part, moving the view.
    void follow() {
        if (!width) return;
        int before = first_shown;
        if (pos < first_shown) first_shown = pos;
        // With width 10, moving from place 10 to 11 makes first_shown 2, so places 2 to 11 are
        // shown.
        if (pos >= first_shown + width) first_shown = pos - width + 1;
        if (first_shown != before) draw();
    }

    // One step left (-1) or right (+1) over template places; false when the
    // cursor is at that end already.
    bool step(int direction) {
        bool possible = direction < 0 ? pos > 1 : pos < last();
        if (!possible) {
            click();
            return false;
        }
        pos += direction;
        // Literals are passed over in the direction of travel: in a field like 12-34 a step right
        // from place 2 ends on 4.
        while (pos > 1 && pos < last() && is_literal(pos)) {
            // typed blanks the whole text when a new number is begun, the decimal character
            // included, so crossing its place writes it back.
            if (numeric()) {
                text[size_t(pos - 1)] = decimal_char();
                draw_place(pos);
            }
            pos += direction;
        }
        at_edge = pos == 1 || pos == last();
        // In a field like (123) a step right from place 4 reaches the closing bracket at 5 and
        // returns to 4.
        if (is_literal(pos)) {
            // A picture that begins or ends with literals: back to its place.
            do pos -= direction;
            while (pos > 1 && pos < last() && is_literal(pos));
            at_edge = true;
            click();
        }
        follow();
        return true;
    }

    void home() {
        pos = 1;
        if (width && first_shown != 1) {
            first_shown = 1;
            draw();
        }
        // A field that opens with a literal starts at its first template place.
        if (last() > 1 && is_literal(1)) step(+1);
    }

    // The template places from place on, in order.
    std::vector<int> places_from(int place) const {
        std::vector<int> places;
        for (int p = place; p <= last(); ++p)
            if (!is_literal(p)) places.push_back(p);
        return places;
    }

    void shift_right_from(int place) {
        // Works from the end so that no character is overwritten before it is copied. From place
        // 1, 12-34 becomes 11-23: the last character is lost, the hyphen stays, and place 1 is
        // ready for take to overwrite.
        std::vector<int> places = places_from(place);
        for (size_t i = places.size(); i-- > 1;)
            text[size_t(places[i] - 1)] = text[size_t(places[i - 1] - 1)];
    }
    void shift_left_from(int place) {
        // From place 1, 12-34 becomes 23-4 with a blank in the last place; the hyphen does not
        // move.
        std::vector<int> places = places_from(place);
        for (size_t i = 0; i + 1 < places.size(); ++i)
            text[size_t(places[i] - 1)] = text[size_t(places[i + 1] - 1)];
        if (!places.empty()) text[size_t(places.back() - 1)] = ' ';
    }

    // Returns true when the text changed.
    bool take(uint8_t c) {
        if (numeric()) {
            int separator = separator_place();
            if (c == uint8_t(decimal_char())) {
                // The decimal character ends the integer part. With five places before it and two
                // after, 12 typed and the cursor on place 3, the number becomes 12.00 and the
                // cursor goes to place 7. Only the text left of the cursor is used; the rest is
                // dropped.
                if (decimals > 0 && separator && pos < separator) {
                    std::string before = text.substr(0, size_t(pos - 1));
                    double value = str_to_real(before.c_str());
                    char formatted[512];
                    str_format_real(formatted, value, length, decimals);
                    text = formatted;
                    // Text and picture must have equal lengths again, since both are indexed by
                    // the same place.
                    text.resize(picture.size(), ' ');
                    // A minus typed before a value that is still zero would be lost with the
                    // reformatting, so it goes back two places left of the separator, as in -0.00.
                    // The test on separator keeps the index from falling below 0.
                    if (before.find('-') != std::string::npos && value == 0.0 && separator > 2)
                        text[size_t(separator - 3)] = '-';
                    pos = separator;
                    step(+1);
                    return true;
                }
                refuse();
                return false;
            }
            // Numbers are overtyped whatever the insert mode.
            text[size_t(pos - 1)] = char(c);
            draw_place(pos);
            step(+1);
            return true;
        }
        if (cur_insert_mode) {
            shift_right_from(pos);
            text[size_t(pos - 1)] = char(c);
            draw();
        } else {
            text[size_t(pos - 1)] = char(c);
            draw_place(pos);
        }
        step(+1);
        return true;
    }

    bool typed(uint8_t c) {
        // A blank does not clear the old number and leaves the flag set for the next key.
        if (clear_on_first_key && c != ' ' && set_contains(&pic_number_set, c)) {
            text.assign(text.size(), ' ');
            draw();
            clear_on_first_key = false;
        }
        char place = picture[size_t(pos - 1)];
        const pic_characters& pc = pic_chars;
        if (place == pc.digit || place == pc.digit_blank) {
            // A blank at a digit place is accepted only in a field of type C.
            if (!set_contains(&pic_number_set, c) || (c == ' ' && type != 'C')) {
                refuse();
                return false;
            }
        } else if (place == pc.any_code) {
            if (c < 1 || c > 254) {
                refuse();
                return false;
            }
        } else if (place == pc.lower) {
            c = kbd_lower_table[c];
        } else if (place == pc.upper) {
            c = kbd_upper_table[c];
        } else if (place == pc.word_case) {
            if (pos == 1 || is_word_break(text[size_t(pos - 2)])) {
                if (kbd_upper_table[c] != c) c = kbd_upper_table[c];
                else if (kbd_lower_table[c] != c) c = kbd_lower_table[c];
            }
        } else if (place != pc.any && place != pc.blind) {
            // Also reached when the cursor rests on a literal, as in a picture without template
            // places.
            refuse();
            return false;
        }
        return take(c);
    }

    int last_non_blank() const {
        size_t at = text.find_last_not_of(' ');
        return at == std::string::npos ? 0 : int(at) + 1;
    }

    // With AB in a six-place field without literals, End from place 1 stops at 3, just after the
    // text. A second End goes on to 6, and a third finds blanks there and returns to 3.
    void end_key() {
        step(+1);
        if (pos == last() && text[size_t(pos - 1)] == ' ') {
            while (pos > 1 && text[size_t(pos - 2)] == ' ')
                if (!step(-1)) break;
            return;
        }
        int non_blank = last_non_blank();
        if (non_blank >= pos) {
            while (pos <= non_blank && !(at_edge && pos == last()))
                if (!step(+1)) break;
        } else {
            while (pos < last())
                if (!step(+1)) break;
        }
    }

    bool delete_key() {
        if (numeric()) {
            int separator = separator_place();
            // Deleting the 2 of 123.45 gives 13.45 with a blank put in front, and deleting the 4
            // gives 123.50. Either way the length and the place of the separator are kept.
            if (!separator || pos < separator) {
                // The integer part moves right over the removed place.
                text.erase(size_t(pos - 1), 1);
                text.insert(0, 1, ' ');
            } else {
                text.erase(size_t(pos - 1), 1);
                text += '0';
            }
            return true;
        }
        shift_left_from(pos);
        return true;
    }

    bool word_at(int place) const { return is_word_char(uint8_t(text[size_t(place - 1)])); }

    // Finds the start of the word at or before the place left of the cursor: in AB CD it goes from
    // 5 to 4, and from 4 to 1.
    void word_left() {
        if (!step(-1)) return;
        while (pos > 1 && !word_at(pos))
            if (!step(-1)) return;
        while (pos > 1 && word_at(pos - 1))
            if (!step(-1)) return;
    }

    void word_right() {
        while (pos < last() && word_at(pos))
            if (!step(+1)) return;
        while (pos < last() && !word_at(pos))
            if (!step(+1)) return;
        if (pos == last() && text[size_t(pos - 1)] == ' ')
            while (pos > 1 && text[size_t(pos - 2)] == ' ')
                if (!step(-1)) return;
    }

    // Returns true when the text changed.
    bool editing_key(uint8_t c) {
        switch (c) {
        case KEY_LEFT:
            step(-1);
            return false;
        case KEY_BACKSPACE:
            // In other types Backspace only moves left. Type C closes the gap in insert mode and
            // otherwise leaves a blank.
            if (step(-1) && type == 'C') {
                if (cur_insert_mode) shift_left_from(pos);
                else text[size_t(pos - 1)] = ' ';
                return true;
            }
            return false;
        case KEY_RIGHT:
            step(+1);
            return false;
        case KEY_HOME:
            home();
            return false;
        case KEY_END:
            end_key();
            return false;
        case KEY_F5:
            // Clears from the cursor on, so what stands left of it remains, and so do the
            // literals.
            for (int p : places_from(pos)) text[size_t(p - 1)] = ' ';
            home();
            return true;
        case KEY_INS: {
            cur_record shape{};
            cur_toggle_insert(&shape);
            return false;
        }
        case KEY_DEL:
            return delete_key();
        case KEY_CTRL_LEFT:
            word_left();
            return false;
        case KEY_CTRL_RIGHT:
            word_right();
            return false;
        case KEY_TAB:
        case KEY_SHIFT_TAB:
            // Only reached when Tab does not end the edit: so many steps
            // as Right or Left give.
            for (int i = 0; i < fld_key_rules_in_use->tab_step; ++i) step(c == KEY_TAB ? +1 : -1);
            return false;
        default:
            return false;
        }
    }

    bool is_exit(uint8_t c, bool ext) const {
        const fld_key_rules& rules = *fld_key_rules_in_use;
        // Codes in the set count only for extended keys, so a character with the same code can
        // still be typed.
        if (ext && set_contains(rules.exit_keys, c)) return true;
        if (c == KEY_ENTER || c == KEY_ESC) return true;
        return rules.tab_ends_edit && (c == KEY_TAB || c == KEY_SHIFT_TAB || c == KEY_CTRL_ENTER);
    }

    void set_shape() {
        cur_record shape = cur_insert_mode ? cur_shape_block : cur_shape_normal;
        cur_control(CUR_SET_SHAPE, &shape);
    }

    void loop() {
        pos = 1;
        if (last() > 1 && is_literal(1)) step(+1);
        if (text.empty()) pos = 1;
        uint8_t resume = cfg_attributes.resume;
        // The edit resumes at the remembered place only if the value at entry is at least that
        // long; 0 switches resuming off.
        if (resume != 0 && entry_length >= resume)
            for (int i = 1; i < resume; ++i) step(+1);
        place_cursor();
        for (;;) {
            accepted = true;
            if (fld_key_hook) fld_key_hook(column + pos - first_shown, row, window);
            key = kbd_read_hook();
            extended = kbd_last_extended != 0;
            bool picked = false;
            if (extended && key == KEY_ALT_F1) {
                uint8_t choice = key;
                picked = fld_character_picker && fld_character_picker(&choice, 0, 0);
                // The picker may have drawn over the field or changed the cursor, so both are put
                // back even when nothing was picked.
                draw();
                set_shape();
                if (!picked) {
                    accepted = false;
                    place_cursor();
                    continue;
                }
                // The picked flag, not the code, sends the choice to typed, so a picked character
                // with the code of Enter or Esc does not end the edit.
                key = choice;
                extended = false;
            }
            if (!picked && is_exit(key, extended)) {
                // Tab is reported as Down, Shift+Tab as Up and Ctrl+Enter as F10, so the tests in
                // fld_edit for Up and Down cover the Tab keys too.
                switch (key) {
                case KEY_TAB: key = KEY_DOWN; extended = true; break;
                case KEY_SHIFT_TAB: key = KEY_UP; extended = true; break;
                case KEY_CTRL_ENTER: key = KEY_F10; extended = true; break;
                default: break;
                }
                fld_exit_key = key;
                // Kept in step with the translated key for callers that read the flag after the
                // edit.
                kbd_last_extended = extended ? 1 : 0;
                break;
            }
            bool changed;
            if (text.empty()) {
                continue;  // an empty picture: only an exit key does anything
            } else if (picked || (!extended && key >= 32)) {
                changed = typed(key);
            } else {
                accepted = false;
                at_edge = false;
                clear_on_first_key = false;
                changed = editing_key(key);
            }
            if (changed) draw();
            place_cursor();
            // Leaves fld_exit_key at the 0 that fld_edit put there, which counts as going forward.
            if (text.size() == 1 && !fld_auto_exit_off && accepted) break;
        }
        if (resume != 0) cfg_attributes.resume = uint8_t(pos);
    }
};

}  // namespace

size_t fld_width(char type, const char* picture) {
    char expanded[PIC_BUFFER];
    pic_expand(expanded, picture);
    // A number is stored with its decimal character, so its whole picture counts. Other types
    // store no literals, so a field like 12-34 is 4 wide.
    if (type == 'N') return std::strlen(expanded);
    size_t places = 0;
    for (const char* p = expanded; *p; ++p)
        if (pic_is_template(*p)) ++places;
    return places;
}

namespace {

// The value as read for a field of the picture: at most its width and one
// more character, the place of its NUL, so that a value longer than the
// field still shows as one that does not fit. Nothing past them is read,
// whether or not a NUL ends the value there.
std::string field_value(const char* value, char type, const char* picture) {
    return std::string(value, strnlen(value, fld_width(type, picture) + 1));
}

}  // namespace

void fld_display(int column, int row, const char* value, char type, const char* picture,
                 int first_column, int width, uint8_t attribute, win_record* window) {
    const std::string held = field_value(value, type, picture);
    std::string text;
    if (has_blind(picture)) {
        size_t n = std::min(held.size(), fld_width(type, picture));
        if (n > 0) {
            // A value of three characters becomes a run of three blanks, so only its length shows.
            // The count has a single byte and stops at 255.
            text = {CODE_ESCAPE, CODE_RUN, char(uint8_t(n > 255 ? 255 : n)), ' '};
        }
    } else if (pic_is_plain(type, picture)) {
        // Shown as it is: no more than the field's own places.
        size_t length = std::min(held.size(), fld_width(type, picture));
        // First columns 0 and 1 both mean the start; first column 3 with width 4 shows CDEF of
        // ABCDEFGH.
        size_t start = first_column > 1 ? size_t(first_column - 1) : 0;
        size_t count = width > 0 ? size_t(width) : length;
        text = start < length ? held.substr(start, std::min(count, length - start)) : "";
    } else {
        char formatted[PIC_BUFFER];
        text = fld_format(formatted, held.c_str(), type, first_column, width, picture);
    }
    win_write(text.c_str(), resolve_attribute(attribute), column, row, window);
}

// Returns 1 when the buffer ends up different from the value at entry, else 0. An edited buffer is
// written over even after Esc, and for types other than N it needs room for every template place
// and a NUL.
int fld_edit(int column, int row, char* buffer, char type, const char* picture, int width,
             uint8_t attribute_after, win_record* window) {
    // Turned off for the whole edit and on again near the end; a return in between would leave it
    // off for later fields.
    pic_blank_empty = false;
    const std::string entry = field_value(buffer, type, picture);
    bool rewritten = false;
    fld_exit_key = 0;
    fld_display(column, row, buffer, type, picture, 0, width, cfg_attributes.edit, window);

    // A field refused here is reported as Esc: the buffer is untouched, the result is 0 and
    // fld_counter does not move.
    if (!pic_skip_check && pic_last_mismatch) {
        // A field that does not fit its picture is not edited.
        fld_exit_key = KEY_ESC;
        pic_last_mismatch = false;
    } else {
        editor e;
        e.window = window;
        // In a window at x 10, column 3 becomes screen column 12, because the editor draws and
        // places the cursor by screen position.
        e.column = window ? window->x + column - 1 : column;
        e.row = window ? window->y + row - 1 : row;
        cur_record saved{};
        cur_control(CUR_READ, &saved);

        char expanded[PIC_BUFFER];
        e.picture = pic_expand(expanded, picture);
        e.blind = has_blind(picture);
        e.type = type;
        e.width = width;
        char formatted[PIC_BUFFER];
        e.text = fld_format(formatted, entry.c_str(), type, 0, 0, picture);
        // "ERR", or a text cut short, is edited over all the field's places.
        e.text.resize(e.picture.size(), ' ');
        e.set_shape();

        e.entry_length = entry.size();
        if (type == 'N') {
            // A number is edited over its full length without scrolling; the width applies again
            // when it is displayed afterwards.
            e.width = 0;
            e.clear_on_first_key = true;
            e.decimals = pic_decimals(e.picture.c_str());
            e.length = int(e.picture.size());
            e.loop();
            // Esc makes the stored number zero and does not bring back the old one.
            if (fld_exit_key == KEY_ESC) e.text = "0";
            char number[512];
            str_format_real(number, str_to_real(e.text.c_str()), e.length, e.decimals);
            number[PIC_MAX] = 0;
            std::memcpy(buffer, number, std::strlen(number) + 1);
        } else {
            e.loop();
            // Takes one character per template place, so 12-34 is stored as 1234 and a short
            // answer keeps its padding blanks.
            std::string stored;
            for (int p = 1; p <= e.last(); ++p)
                if (!e.is_literal(p)) stored += e.text[size_t(p - 1)];
            std::memcpy(buffer, stored.c_str(), stored.size() + 1);
        }

        // Blind fields are left out, so their text is not written to the background.
        if ((window == nullptr || window != win_top) && !e.blind) {
            std::string shown = width ? e.text.substr(0, size_t(width)) : e.text;
            win_write(shown.c_str(), 0, e.column, e.row, &win_background);
        }
        rewritten = true;
        uint8_t after = attribute_after == 0 ? fld_default_attr_after : attribute_after;
        fld_display(column, row, buffer, type, picture, 0, width, after, window);
        // Shape and position were read before the edit changed them, so the caller gets its own
        // cursor back.
        cur_control(CUR_SET_SHAPE, &saved);
        cur_control(CUR_MOVE, &saved);
    }
    pic_blank_empty = true;

    fld_went_back = fld_exit_key == KEY_UP;
    // Other keys, Esc and F10 among them, leave the counter alone.
    if (fld_exit_key == 0 || fld_exit_key == KEY_ENTER || fld_exit_key == KEY_DOWN) ++fld_counter;
    else if (fld_exit_key == KEY_UP && fld_counter > 1) --fld_counter;
    // A field that was not edited is as it was, whatever it held.
    fld_changed = rewritten && entry != buffer;
    return fld_changed ? 1 : 0;
}
