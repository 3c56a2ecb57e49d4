// Menu-definition source: the head (version, lines, background, the four
// status fields), optional header and footer windows, then the menus with
// their items. The bytes are made by the menu module's own writer and the
// stored windows by the screen-file writer, so a program reads exactly what
// the source says.
#include "tools/qkfile/menu_source.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "menus/menu_file.h"
#include "tools/qkfile/source_text.h"
#include "tools/qkfile/window_source.h"

namespace {

const char KIND_LINE[] = "menu-file";
constexpr long DEFAULT_VERSION = 2;
constexpr long MAX_VERSION = 2;
// The upper limit for both the security level and the menu level of an item; the lowest is 0.
constexpr long MAX_LEVEL = 9;
constexpr uint8_t DEFAULT_HIGHLIGHT = MNU_DEFAULT_HIGHLIGHT;

// The boxes the loader opens when the file holds no header or footer window.
constexpr int16_t DEFAULT_BOX_COLUMN = 2, DEFAULT_HEADER_ROW = 2, DEFAULT_FOOTER_ROW = 22;
constexpr uint8_t DEFAULT_BOX_WIDTH = 78, DEFAULT_BOX_HEIGHT = 3;

// The order is a contract: the index here is also the index into menu_build's fields and
// field_lines, the field number in check_file's table, and the order in which the build and the
// dump map the fields to the file head.
const char* const FIELD_NAMES[4] = {"path", "date", "clock", "locks"};

// An item as read so far, plus what the later checks need to know about its source: the line for
// error messages and which optional lines were present.
struct built_item {
    int line = 0;
    mnu_item item;
    bool typed = false;
    // Records that the line was there, whatever its value. A version 1 file is thus refused for
    // "menu-level 0" too, which the stored number alone could not show.
    bool has_menu_level = false;
    // Stays 0 while the item has no key line, so it doubles as the "has a key" flag for the check
    // on items of type I.
    int key_line = 0;
    std::unique_ptr<qkf_window> help;
};

// A menu as read so far. The items are held by pointer, so the parser's pointer to the open item
// stays good when the vector grows.
struct built_menu {
    int line = 0;
    std::unique_ptr<qkf_window> window;  // the menu window's geometry, colours, border, title
    bool titled = false;
    // In the first three, 0 means "not given": the menu's end line replaces it with the window's
    // fill attribute. The highlight has a fixed default and is not touched there.
    uint8_t item_attr = 0, unavailable_attr = 0, hot_attr = 0, highlight_attr = DEFAULT_HIGHLIGHT;
    bool bar = false;
    std::vector<std::unique_ptr<built_item>> items;
};

// The whole source in memory, filled line by line and turned into file bytes after the parser has
// accepted it. The defaults here are what a source gets when it leaves the line out.
struct menu_build {
    long version = DEFAULT_VERSION;
    long lines = 25;
    uint8_t background_char = ' ';
    uint8_t background_attr = 0x07;
    mnu_status_field fields[4];  // path, date, clock, locks
    int field_lines[4] = {};
    std::unique_ptr<qkf_window> header, footer;
    std::vector<std::unique_ptr<built_menu>> menus;
};

// What an open block is: the innermost one gets the lines.
enum class block { none, head_window, menu, item, help };

// A state machine over the source lines. The blocks nest in one fixed way (a head window on its
// own, or menu, then item, then help window), so one state and a pointer per level are enough and
// no stack is needed. An end line moves the state one level out.
class parser : public qkf_checker {
public:
    explicit parser(std::string* error) : qkf_checker(error) {}

    // Stops at the first bad line. The checks that need the complete file come last, once no block
    // is open, because an item may name a menu that is defined further down.
    bool parse(const std::vector<src_line>& lines, menu_build* b) {
        if (lines.empty()) return fail_at(1, "the source is empty");
        if (lines[0].tokens.size() != 1 || lines[0].tokens[0].text != KIND_LINE)
            return fail(lines[0], "a menu source starts with the line: menu-file");
        for (size_t i = 1; i < lines.size(); ++i) {
            const src_line& line = lines[i];
            // Relies on the splitter handing over no line without tokens; the first one is read
            // before anything is counted.
            const std::string& key = line.tokens[0].text;
            // A quoted first word is refused even if its text matches a keyword, so "end" in
            // quotes does not close a block.
            if (line.tokens[0].quoted) return fail(line, "a line starts with a keyword");
            bool ok = false;
            switch (open_) {
                case block::none: ok = head_line(line, key, b); break;
                case block::head_window: ok = window_body(line, key, window_, block::none); break;
                case block::menu: ok = menu_line(line, key); break;
                case block::item: ok = item_line(line, key); break;
                case block::help: ok = window_body(line, key, item_->help.get(), block::item); break;
            }
            if (!ok) return false;
        }
        if (open_ != block::none) return fail_at(open_line(), "this block has no end");
        return check_file(b);
    }

private:
    block open_ = block::none;
    // These three pointers own nothing. They point into the menu_build being filled, which must
    // outlive the parse, and each is set before open_ names the block that uses it.
    qkf_window* window_ = nullptr;
    built_menu* menu_ = nullptr;
    built_item* item_ = nullptr;
    int window_line_ = 0, menu_line_ = 0, item_line_ = 0;
    // Serves twice: to refuse a second menu with the same number, naming the first one's line, and
    // to look up the targets of M and J items when the file is complete.
    std::map<long, int> numbers_;  // menu number -> line

    // The line where the innermost open block began, so that a missing end is reported at its
    // start and not at the last line of the source. Head and help windows share window_line_, as
    // they are never open together.
    int open_line() const {
        switch (open_) {
            case block::head_window: return window_line_;
            case block::menu: return menu_line_;
            case block::item: return item_line_;
            case block::help: return window_line_;
            default: return 0;
        }
    }

    // A stored window's body; its end returns to the block that holds it.
    bool window_body(const src_line& line, const std::string& key, qkf_window* w, block after) {
        if (key == "end") {
            // The state changes after the window has been finished without error; on failure the
            // block stays open, and the parse stops there.
            if (!expect_count(line, 1, "end") || !qkf_finish_window(this, line, w)) return false;
            open_ = after;
            return true;
        }
        return qkf_window_line(this, line, w);
    }

    // Lines outside any block. A repeated version, lines, background or field line replaces the
    // earlier one, while a second header window, footer window or menu number is an error.
    bool head_line(const src_line& line, const std::string& key, menu_build* b) {
        long a = 0;
        if (key == "version") {
            if (!expect_count(line, 2, "version 1|2") || !decimal(line, 1, 1, MAX_VERSION, &a, "the version"))
                return false;
            if (!b->menus.empty()) return fail(line, "the version comes before the menus");
            b->version = a;
        } else if (key == "lines") {
            if (!expect_count(line, 2, "lines N") || !decimal(line, 1, 1, VID_MAX_ROWS, &a, "lines")) return false;
            b->lines = a;
        } else if (key == "background") {
            if (!expect_count(line, 3, "background \"C\" AA")) return false;
            const src_token& c = line.tokens[1];
            // The size is that of the token's text, so the quotes do not count. An empty string
            // and a bare, unquoted character are both refused.
            if (!c.quoted || c.text.size() != 1)
                return fail(line, "the background character is a string of one character");
            if (!storable_text(line, c.text) || !attribute(line, 2, &b->background_attr, "the background attribute"))
                return false;
            b->background_char = static_cast<uint8_t>(c.text[0]);
        } else if (key == "path" || key == "date" || key == "clock" || key == "locks") {
            long column = 0, row = 0, option = 0;
            // The ranges here just make the values fit their bytes. Whether the field lies in its
            // window is decided in check_file, since the header or footer window may come later in
            // the source. Column 0 is accepted and means the field is off.
            if (!expect_count(line, 4, "path|date|clock|locks COLUMN ROW OPTION") ||
                !decimal(line, 1, 0, 255, &column, "the column") || !decimal(line, 2, 0, 255, &row, "the row") ||
                !decimal(line, 3, 0, 255, &option, "the option"))
                return false;
            // The search has no end test. It stops because the condition above admits exactly the
            // names in FIELD_NAMES; a name added there but not in the table would run past the
            // array.
            int which = 0;
            while (key != FIELD_NAMES[which]) ++which;
            b->fields[which] = {static_cast<uint8_t>(column), static_cast<uint8_t>(row), static_cast<uint8_t>(option)};
            b->field_lines[which] = line.number;
        } else if (key == "header-window" || key == "footer-window") {
            // A reference to the owner in menu_build, so that one path fills either window and a
            // slot already taken shows up as a second definition.
            std::unique_ptr<qkf_window>& slot = key == "header-window" ? b->header : b->footer;
            if (slot) return fail(line, "a menu file has one " + key);
            if (!expect_count(line, 2, "header-window|footer-window ID") ||
                !decimal(line, 1, 0, 255, &a, "the window number"))
                return false;
            slot = qkf_new_window(static_cast<uint8_t>(a));
            window_ = slot.get();
            window_line_ = line.number;
            open_ = block::head_window;
        } else if (key == "menu") {
            if (!expect_count(line, 2, "menu NUMBER") || !decimal(line, 1, 1, MNU_MAX_MENUS, &a, "the menu number"))
                return false;
            if (numbers_.count(a) != 0)
                return fail(line, "menu " + std::to_string(a) + " is already defined on line " +
                                      std::to_string(numbers_[a]));
            // Entered as soon as the menu opens, so a menu's own items may also target it.
            numbers_[a] = line.number;
            auto m = std::make_unique<built_menu>();
            m->line = line.number;
            // The menu number travels as the id of its window record, and the build takes it back
            // from there. The cast relies on MNU_MAX_MENUS fitting a byte.
            m->window = qkf_new_window(static_cast<uint8_t>(a));
            // Taken before the move in the next line, which leaves m empty.
            menu_ = m.get();
            b->menus.push_back(std::move(m));
            menu_line_ = line.number;
            open_ = block::menu;
        } else {
            return fail(line, "unknown line: " + key);
        }
        return true;
    }

    // Handles the lines special to menus first and passes the rest to the common window parser.
    // Text must be stopped here, before that parser gets to see it.
    bool menu_line(const src_line& line, const std::string& key) {
        built_menu* m = menu_;
        if (key == "end") {
            if (!expect_count(line, 1, "end") || !qkf_finish_window(this, line, m->window.get())) return false;
            win_record& r = m->window->record;
            // The fill attribute is final at this point, wherever its line stood in the block. A
            // menu with fill 17 and no hot-attr line, for example, stores 17 for its hot letters.
            if (m->item_attr == 0) m->item_attr = r.fill_attr;
            if (m->unavailable_attr == 0) m->unavailable_attr = r.fill_attr;
            if (m->hot_attr == 0) m->hot_attr = r.fill_attr;
            if (m->items.size() > 255) return fail_at(m->line, "a menu has at most 255 items");
            // Left until the end of the menu because the check depends on the item types and on
            // the bar line, which may follow the items.
            for (const auto& it : m->items)
                if (!check_item_place(*m, *it)) return false;
            open_ = block::none;
            return true;
        }
        // Picks the byte that a colour line sets; null means the line is no colour line and the
        // tests below go on with it.
        uint8_t* attr = key == "item-attr"          ? &m->item_attr
                        : key == "unavailable-attr" ? &m->unavailable_attr
                        : key == "hot-attr"         ? &m->hot_attr
                        : key == "highlight-attr"   ? &m->highlight_attr
                                                    : nullptr;
        if (attr != nullptr) return expect_count(line, 2, (key + " AA").c_str()) && attribute(line, 1, attr, key.c_str());
        if (key == "bar") {
            if (!expect_count(line, 1, "bar")) return false;
            m->bar = true;
            return true;
        }
        if (key == "item") return open_item(line);
        if (key == "text") return fail(line, "a menu window holds items, not texts");
        // The items' columns and rows were checked against the size in force when they were read,
        // so a later change could leave them outside the window.
        if (key == "size" && !m->items.empty()) return fail(line, "the size comes before the items");
        if (key == "title") m->titled = true;
        return qkf_window_line(this, line, m->window.get());
    }

    bool open_item(const src_line& line) {
        // The size has to be known first, as the window's width and height are the upper limits
        // for the column and row read below.
        if (!menu_->window->sized) return fail(line, "a menu's size comes before its items");
        long column = 0, row = 0;
        if (!expect_count(line, 4, "item COLUMN ROW \"text\"") ||
            !decimal(line, 1, 2, menu_->window->record.width, &column, "the item's column") ||
            !decimal(line, 2, 1, menu_->window->record.height, &row, "the item's row") ||
            !quoted(line, 3, "the item's text") || !storable_text(line, line.tokens[3].text))
            return false;
        auto it = std::make_unique<built_item>();
        it->line = line.number;
        it->item.column = static_cast<uint8_t>(column);
        it->item.row = static_cast<uint8_t>(row);
        it->item.text = line.tokens[3].text;
        // The position counts from 1, so the first letter is hot unless a hot line says otherwise.
        // An empty text has no letter and gets 0, which is also the one value a hot line could
        // give it.
        it->item.hot_position = it->item.text.empty() ? 0 : 1;
        it->item.wait = 'N';
        // As with the menu, the pointer is taken before ownership moves into the list.
        item_ = it.get();
        menu_->items.push_back(std::move(it));
        item_line_ = line.number;
        open_ = block::item;
        return true;
    }

    // A string field of an item: quoted, no 00h (the programs keep it as
    // a NUL-ended text), at most 255 characters.
    bool item_string(const src_line& line, const char* form, std::string* value) {
        // The keyword itself names the value in the error message, which lets target, directory
        // and parameters share this check.
        if (!expect_count(line, 2, form) || !quoted(line, 1, line.tokens[0].text.c_str())) return false;
        const std::string& t = line.tokens[1].text;
        if (t.find('\0') != std::string::npos) return fail(line, "the character 00h cannot be stored in a menu item");
        if (t.size() > 255) return fail(line, "a string has at most 255 characters");
        *value = t;
        return true;
    }

    // Lines of an open item. They may come in any order, but a type line is required before end.
    // What depends on other menus or on the file version is left to check_file.
    bool item_line(const src_line& line, const std::string& key) {
        mnu_item& it = item_->item;
        long a = 0;
        if (key == "end") {
            if (!expect_count(line, 1, "end")) return false;
            if (!item_->typed) return fail_at(item_->line, "the item has no type");
            open_ = block::menu;
            return true;
        }
        if (key == "type") {
            if (!expect_count(line, 2, "type LETTER")) return false;
            const std::string& t = line.tokens[1].text;
            // Quoted and bare tokens are both taken, which is what lets type_token write a
            // character such as '?' in quotes. The letter is not compared with a list of known
            // types.
            if (t.size() != 1 || t[0] == 0 || t[0] == ' ')
                return fail(line, "the type is one letter (a string of one character for any other)");
            it.type = t[0];
            item_->typed = true;
        } else if (key == "target") {
            return item_string(line, "target \"text\"", &it.target);
        } else if (key == "directory") {
            return item_string(line, "directory \"text\"", &it.directory);
        } else if (key == "parameters") {
            return item_string(line, "parameters \"text\"", &it.parameters);
        } else if (key == "hot") {
            // The upper limit is the length of the text: for "Open" the positions 1 to 4 are
            // letters and 0 is accepted as well.
            if (!expect_count(line, 2, "hot POSITION") ||
                !decimal(line, 1, 0, static_cast<long>(it.text.size()), &a, "the hot-letter position"))
                return false;
            it.hot_position = static_cast<uint8_t>(a);
        } else if (key == "level") {
            if (!expect_count(line, 2, "level N") || !decimal(line, 1, 0, MAX_LEVEL, &a, "the security level"))
                return false;
            it.security = static_cast<uint8_t>(a);
        } else if (key == "menu-level") {
            if (!expect_count(line, 2, "menu-level N") || !decimal(line, 1, 0, MAX_LEVEL, &a, "the menu level"))
                return false;
            it.menu_level = static_cast<uint8_t>(a);
            item_->has_menu_level = true;
        } else if (key == "wait") {
            if (!expect_count(line, 2, "wait Y|N")) return false;
            const std::string& t = line.tokens[1].text;
            if (t != "Y" && t != "N") return fail(line, "the wait flag is Y or N");
            it.wait = t[0];
        } else if (key == "key") {
            if (!expect_count(line, 2, "key \"CODE\"") || !quoted(line, 1, "the key code")) return false;
            const std::string& t = line.tokens[1].text;
            if (t.empty() || t.size() > MNU_KEY_CODE_LENGTH)
                return fail(line, "a key code is 1 to 3 characters");
            for (char c : t) {
                // Shorter codes are padded with blanks when stored, so a blank inside a code could
                // not be told from its end.
                if (c == ' ' || c == 0) return fail(line, "a key code holds no blank (a blank ends a shorter code)");
                if (std::islower(static_cast<unsigned char>(c)))
                    return fail(line, "a key code is matched in upper case: write its letters in upper case");
            }
            if (mnu_alt_key(static_cast<uint8_t>(t[0])) == 0)
                return fail(line, "a key code starts with a letter, a digit, - or = (it is begun with Alt)");
            // The field is blanked before the copy, so "AB" is stored as "AB" and a blank. It also
            // clears a longer code from an earlier key line of the same item.
            std::memset(it.key_code, ' ', MNU_KEY_CODE_LENGTH);
            std::memcpy(it.key_code, t.data(), t.size());
            item_->key_line = line.number;
        } else if (key == "help-window") {
            if (item_->help) return fail(line, "an item has one help window");
            if (!expect_count(line, 2, "help-window ID") || !decimal(line, 1, 0, 255, &a, "the window number"))
                return false;
            // The item remains the current one while its help window is open; the window's end
            // line returns to it, and more item lines may follow.
            item_->help = qkf_new_window(static_cast<uint8_t>(a));
            window_line_ = line.number;
            open_ = block::help;
        } else {
            return fail(line, "unknown line in an item: " + key);
        }
        return true;
    }

    // The item's text inside its menu window, with room for the sub-menu mark.
    bool check_item_place(const built_menu& m, const built_item& b) {
        const mnu_item& it = b.item;
        const long width = m.window->record.width;
        // The column of the text's last character: "Open" at column 2 ends at 2 + 4 - 1 = 5. The
        // length is made signed first, so an empty text gives column - 1 and not a huge number.
        const long last = it.column + static_cast<long>(it.text.size()) - 1;
        // Items of type M and J lead to another menu and carry the mark. In a window 20 wide their
        // text may end at column 19 at the latest, for a boxed menu and a bar alike, while other
        // items may use column 20.
        const bool marked = it.type == 'M' || it.type == 'J';
        if (last > width) return fail_at(b.line, "the item's text runs past the menu's right edge");
        // Boxed: the mark takes the window's last column; a bar item gets it after its text.
        if (marked && (m.bar ? last + 1 > width : last >= width))
            return fail_at(b.line, "the text leaves no room for the sub-menu mark");
        return true;
    }

    // Checks that need the complete source: versions against menu levels, targets against the
    // menus defined, and status fields against the windows that will hold them.
    bool check_file(menu_build* b) {
        for (const auto& m : b->menus) {
            for (const auto& ip : m->items) {
                const built_item& bi = *ip;
                const mnu_item& it = bi.item;
                if (b->version == 1 && bi.has_menu_level)
                    return fail_at(bi.line, "a version 1 file has no menu levels");
                if (it.type == 'M' || it.type == 'J') {
                    // A result of 0 is treated as "no menu number", which is unambiguous because
                    // menu numbers start at 1.
                    int n = mnu_target_number(it.target);
                    if (n == 0 || numbers_.count(n) == 0)
                        return fail_at(bi.line, "the target of an M or J item names no menu of this file");
                }
                if (it.type == 'I' && bi.key_line != 0)
                    return fail_at(bi.key_line, "an item of type I is never chosen: it has no key code");
            }
        }
        // The loader switches off a status field outside its window.
        win_record header{}, footer{};
        header.x = footer.x = DEFAULT_BOX_COLUMN;
        header.y = DEFAULT_HEADER_ROW;
        footer.y = DEFAULT_FOOTER_ROW;
        header.width = footer.width = DEFAULT_BOX_WIDTH;
        header.height = footer.height = DEFAULT_BOX_HEIGHT;
        if (b->header) header = b->header->record;
        if (b->footer) footer = b->footer->record;
        // One row per status field: its index in FIELD_NAMES, the window it belongs to, how its
        // position is counted, and the wording for the error.
        struct check {
            int field;
            const win_record* window;
            bool screen_position;
            const char* where;
        };
        // Path and date are counted within their window, clock and locks on the screen. With the
        // default footer, path may use columns up to 78 and rows up to 3, whereas locks must lie
        // in columns 2 to 79 and rows 22 to 24.
        const check checks[] = {{0, &footer, false, "inside the footer window"},
                                {1, &header, false, "inside the header window"},
                                {2, &header, true, "on the header window's screen rectangle"},
                                {3, &footer, true, "on the footer window's screen rectangle"}};
        for (const check& c : checks) {
            const mnu_status_field& f = b->fields[c.field];
            // A field that is switched off is not checked, whatever its row.
            if (f.column == 0) continue;
            const win_record& w = *c.window;
            bool fits = c.screen_position ? f.column >= w.x && f.column <= w.x + w.width - 1 && f.row >= w.y &&
                                                f.row <= w.y + w.height - 1
                                          : f.column <= w.width && f.row <= w.height;
            if (!fits)
                return fail_at(b->field_lines[c.field],
                               std::string("the ") + FIELD_NAMES[c.field] + " field must lie " + c.where);
        }
        return true;
    }
};

// An absent window gives an empty vector, which is how the build tells the encoder that there is
// no header, footer or help window.
std::vector<uint8_t> window_bytes(const std::unique_ptr<qkf_window>& w) {
    std::vector<uint8_t> bytes;
    if (w) scr_encode_window(&w->record, &bytes);
    return bytes;
}

// --- Dump --------------------------------------------------------------------

std::string number(long v) { return std::to_string(v); }

// Decodes the window stored at this offset. The offset must not be past the end of the bytes, as
// the remaining length is an unsigned difference. A window whose head or content is cut off gives
// false.
bool window_at(const std::vector<uint8_t>& bytes, int64_t offset, scr_window_def* def) {
    scr_memory memory{bytes.data() + offset, bytes.size() - static_cast<size_t>(offset), 0};
    scr_source source = scr_memory_source(&memory);
    scr_decode_window(&source, def);
    return def->head_complete && def->runs_complete;
}

// Writes one stored window as a source block. The opening word also names the window in the error
// message. On failure *out keeps what was dumped before, so a caller must not use it after false.
bool dump_stored(const std::vector<uint8_t>& bytes, int64_t offset, const char* opening, const std::string& indent,
                 std::string* out, std::string* error) {
    scr_window_def def;
    if (!window_at(bytes, offset, &def)) {
        *error = std::string("the file ends inside a stored window (") + opening + ")";
        return false;
    }
    qkf_dump_window(def, opening, indent, out);
    return true;
}

// Letters and digits are written bare, other characters quoted, so that a type such as ';' comes
// back from the source as one token.
std::string type_token(char type) {
    if (std::isalnum(static_cast<unsigned char>(type))) return std::string(1, type);
    return src_quote(std::string(1, type));
}

// Borrows the window dumper for the part a menu shares with a window. The definition starts out
// zeroed and gets no text content, since a menu block refuses text lines.
void dump_menu_window(const mnu_menu& m, std::string* out) {
    scr_window_def def{};
    def.id = m.number;
    def.x = m.x;
    def.y = m.y;
    def.width = m.width;
    def.height = m.height;
    def.fill_attr = m.fill_attr;
    def.border_attr = m.border_attr;
    def.shadow = m.shadow;
    std::memcpy(def.border, m.border, sizeof def.border);
    def.title_pos = m.title_position;
    std::memcpy(def.title, m.title, sizeof def.title);
    std::string window;
    qkf_dump_window(def, "menu", "", &window);
    // Depends on the dumper closing the block with exactly "end" and a newline at no indent. The
    // caller writes the real end after the last item.
    window.resize(window.size() - std::strlen("end\n"));  // the menu goes on with its colours and items
    *out += window;
}

}  // namespace

// Runs in three steps: split and parse the source, copy the result into the menu module's
// structures, and let that module encode them. The parser has already filled in defaults and
// checked positions, so the copying makes hardly any decisions.
bool qkf_build_menu(const std::string& source, std::vector<uint8_t>* out, std::string* error) {
    std::vector<src_line> lines;
    if (!src_split(source, &lines, error)) return false;
    menu_build b;
    parser p(error);
    if (!p.parse(lines, &b)) return false;

    mnu_encoded_file file;
    file.head.version = static_cast<int>(b.version);
    file.head.lines_needed = static_cast<uint8_t>(b.lines);
    file.head.background_char = b.background_char;
    file.head.background_attr = b.background_attr;
    file.head.path_field = b.fields[0];
    file.head.date_field = b.fields[1];
    file.head.clock_field = b.fields[2];
    file.head.lock_field = b.fields[3];
    file.header_record = window_bytes(b.header);
    file.footer_record = window_bytes(b.footer);
    for (const auto& bm : b.menus) {
        mnu_encoded_menu em;
        const win_record& r = bm->window->record;
        mnu_menu& m = em.menu;
        m.number = r.id;
        m.x = r.x;
        m.y = r.y;
        m.width = r.width;
        m.height = r.height;
        m.fill_attr = r.fill_attr;
        m.border_attr = r.border_attr;
        m.shadow = r.shadow;
        std::memcpy(m.border, r.border, sizeof m.border);
        // Copies the full title field and then sets the terminator by hand, so that a title of the
        // maximum length is still closed.
        std::memcpy(m.title, r.title, MNU_TITLE_MAX);
        m.title[MNU_TITLE_MAX] = 0;
        // The loader opens a menu without a title with title position 1.
        m.title_position = m.title[0] == 0 ? 1 : r.title_pos;
        m.item_attr = bm->item_attr;
        m.unavailable_attr = bm->unavailable_attr;
        m.hot_attr = bm->hot_attr;
        m.bar = bm->bar ? 1 : 0;
        m.highlight_attr = bm->highlight_attr;
        for (const auto& bi : bm->items) {
            mnu_encoded_item ei;
            ei.item = bi->item;
            ei.help_record = window_bytes(bi->help);
            em.items.push_back(std::move(ei));
        }
        file.menus.push_back(std::move(em));
    }
    std::string why;
    if (!mnu_encode(file, out, &why)) {
        *error = "1: " + why;
        return false;
    }
    return true;
}

bool qkf_dump_menu(const std::vector<uint8_t>& bytes, std::string* out, std::string* error) {
    mnu_decoded d;
    mnu_decode(bytes.data(), bytes.size(), 1, MNU_MAX_MENUS, &d);
    // Frees the decoded menus on each way out of the function. It is set up before the first test
    // because a damaged file may have yielded some menus before decoding stopped.
    struct menus_owner {
        mnu_decoded* d;
        ~menus_owner() {
            for (mnu_menu* m : d->menus) mnu_free_menu(m);
        }
    } owner{&d};
    if (!d.head_complete || d.truncated) {
        *error = "the file is cut short or damaged";
        return false;
    }
    const mnu_file_head& h = d.head;
    // The size is tested first so that the comparison stays inside the bytes. The result decides
    // where the lines value is read: right behind the version header, or at the very first byte of
    // a file without one.
    const bool headed = bytes.size() >= MNU_VERSION_HEADER_SIZE && std::memcmp(bytes.data() + 1, "VER", 3) == 0;
    if (h.version < 1 || h.version > MAX_VERSION) {
        *error = "the file's version " + number(h.version) + " is not 1 or 2";
        return false;
    }
    *out = std::string(KIND_LINE) + "\n";
    *out += "version " + number(h.version) + "\n";
    *out += "lines " + number(bytes[headed ? MNU_VERSION_HEADER_SIZE : 0]) + "\n";
    *out += "background " + src_quote(std::string(1, static_cast<char>(h.background_char))) + " " +
            src_hex(h.background_attr) + "\n";
    // Same order as FIELD_NAMES, which the loop below uses with the same index.
    const mnu_status_field* fields[4] = {&h.path_field, &h.date_field, &h.clock_field, &h.lock_field};
    for (int i = 0; i < 4; ++i)
        *out += std::string(FIELD_NAMES[i]) + " " + number(fields[i]->column) + " " + number(fields[i]->row) + " " +
                number(fields[i]->option) + "\n";
    // An offset of 0 means that no window is stored. It cannot be a real position, because the
    // file's head lies there.
    if (h.header_window != 0) {
        *out += "\n";
        if (!dump_stored(bytes, h.header_window, "header-window", "", out, error)) return false;
    }
    if (h.footer_window != 0) {
        *out += "\n";
        if (!dump_stored(bytes, h.footer_window, "footer-window", "", out, error)) return false;
    }
    for (const mnu_menu* m : d.menus) {
        *out += "\n";
        // The four colours that follow are written even where they equal a default, so the source
        // shows what the file holds.
        dump_menu_window(*m, out);
        *out += "  item-attr " + src_hex(m->item_attr) + "\n";
        *out += "  unavailable-attr " + src_hex(m->unavailable_attr) + "\n";
        *out += "  hot-attr " + src_hex(m->hot_attr) + "\n";
        *out += "  highlight-attr " + src_hex(m->highlight_attr) + "\n";
        if (m->bar != 0) *out += "  bar\n";
        const mnu_item* it = m->first;
        // The list may be a ring or end in null, and the loop stops at either. The test for i == 0
        // lets the first item through; with a single item linked to itself, the second round finds
        // the first item again and ends. A menu without items is skipped at once.
        for (int i = 0; it != nullptr && (i == 0 || it != m->first); ++i, it = it->next) {
            *out += "\n  item " + number(it->column) + " " + number(it->row) + " " + src_quote(it->text) + "\n";
            *out += "    type " + type_token(it->type) + "\n";
            *out += "    target " + src_quote(it->target) + "\n";
            *out += "    hot " + number(it->hot_position) + "\n";
            *out += "    level " + number(it->security) + "\n";
            // Left out for version 1, because check_file refuses any menu-level line there, even
            // one with 0.
            if (h.version != 1) *out += "    menu-level " + number(it->menu_level) + "\n";
            *out += "    directory " + src_quote(it->directory) + "\n";
            *out += "    wait " + std::string(it->wait == 'Y' ? "Y" : "N") + "\n";
            *out += "    parameters " + src_quote(it->parameters) + "\n";
            // An item without a code gets no line, as the parser refuses an empty key. Otherwise
            // the padding is cut off, and "AB" with its trailing blank is written as "AB".
            if (!mnu_key_code_blank(it)) {
                std::string code(it->key_code, MNU_KEY_CODE_LENGTH);
                code.erase(code.find_last_not_of(' ') + 1);
                *out += "    key " + src_quote(code) + "\n";
            }
            // The help window is dumped before the item's end line and indented to match, since
            // the parser accepts it nowhere but inside an open item.
            if (it->help_offset != 0 && !dump_stored(bytes, it->help_offset, "help-window", "    ", out, error))
                return false;
            *out += "  end\n";
        }
        *out += "end\n";
    }
    return true;
}
