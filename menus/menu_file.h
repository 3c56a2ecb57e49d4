// Menu definition files (.MEN for the main programs, .QMU for the utility
// programs) and the records they load into.
//
// A file holds an optional version header, the screen lines the menus need,
// the background, four status-field placements, optional header and footer
// windows (stored window records, as in screen files) and then the menus:
// each a 67-byte menu record followed by its items. Every integer is
// little-endian; every string is a length byte and that many characters.
//
// Reading is split in two. mnu_decode works on the bytes alone: it checks
// every length against what is left of the file and against its field, keeps
// what was read completely when the file is cut short, and notes where each
// stored window record lies. mnu_load (below) finds and reads the file, opens
// the windows those records describe and fills a context for the engine.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct win_record;

// The format's sizes and limits, in one place.
constexpr int MNU_MAX_MENUS = 255;          // menus are numbered 1 to 255
constexpr int MNU_MENU_RECORD_SIZE = 67;    // stored part of a menu
constexpr int MNU_TITLE_MAX = 40;           // characters of a menu title
constexpr int MNU_KEY_CODE_LENGTH = 3;      // characters of an item's key code
constexpr int MNU_VERSION_HEADER_SIZE = 6;  // length byte, "VER", two digits
constexpr int MNU_WINDOW_HEAD_SIZE = 60;    // stored window: 19 bytes, title length, 40 title bytes
constexpr int MNU_FIXED_ITEM_BYTES_V1 = 5;  // column, row, level, hot position, type
constexpr int MNU_FIXED_ITEM_BYTES = 6;     // the same and the menu level (version 2 on)
constexpr uint8_t MNU_DEFAULT_HIGHLIGHT = 112;
constexpr uint8_t MNU_MODULE_MENU_LEVEL = 9;

// Texts of the loader.
extern const char MNU_TEXT_TOO_FEW_LINES[];  // "Unsupported Video Mode, ..."

// A status-field placement: column (0 = not shown), row, option.
struct mnu_status_field {
    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t option = 0;
};

struct mnu_menu;

// One menu item. The items of a menu form a ring in file order.
struct mnu_item {
    uint8_t column = 0;        // of the text inside the menu window
    uint8_t row = 0;
    uint8_t security = 0;      // lowest operator level that may use it
    uint8_t hot_position = 0;  // 1-based position of the hot letter in text; 0 none
    char type = 0;             // type letter
    uint8_t menu_level = 0;    // 0 in version-1 files
    std::string directory;
    std::string target;        // menu number ('M', 'J'), command number ('P'), program...
    char wait = 0;             // 'Y': wait for a key after the program
    std::string parameters;
    std::string text;
    char key_code[MNU_KEY_CODE_LENGTH + 1] = {' ', ' ', ' ', 0};

    mnu_item* key_next = nullptr;   // next item of the context's key list
    mnu_menu* owner = nullptr;      // the menu whose ring holds the item
    win_record* help_window = nullptr;  // loaded help window (load mode 0)
    int64_t help_offset = 0;        // file offset of the stored help window; 0 none
    mnu_item* next = nullptr;
    mnu_item* previous = nullptr;
};

// One menu: the stored record, then what the engine keeps.
struct mnu_menu {
    uint8_t number = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t fill_attr = 0;
    uint8_t border_attr = 0;
    uint8_t shadow = 0;
    uint8_t border[8] = {};
    uint8_t title_position = 0;
    char title[MNU_TITLE_MAX + 1] = {};
    uint8_t item_attr = 0;         // an available item
    uint8_t unavailable_attr = 0;  // an item out of reach, or of type 'I'
    uint8_t hot_attr = 0;          // an item's hot letter
    uint8_t reserved = 0;
    uint8_t item_count = 0;        // items in the file
    uint8_t bar = 0;               // non-zero: items in a row
    uint8_t highlight_attr = MNU_DEFAULT_HIGHLIGHT;

    uint8_t parent = 0;            // number of the parent menu, 0 none
    win_record* window = nullptr;  // null while closed
    mnu_item* current = nullptr;
    mnu_item* first = nullptr;
    mnu_item* last_highlighted = nullptr;
};

// What the file's head says.
struct mnu_file_head {
    int version = 1;
    uint8_t lines_needed = 25;  // 1 in the file already read as 25
    uint8_t background_char = ' ';
    uint8_t background_attr = 0;
    mnu_status_field path_field;   // window-relative, in the footer
    mnu_status_field date_field;   // window-relative, in the header
    mnu_status_field clock_field;  // screen position, inside the header
    mnu_status_field lock_field;   // screen position, inside the footer
    int64_t header_window = 0;     // offset of the stored header window; 0 none
    int64_t footer_window = 0;
};

// A whole file decoded: the head and the menus kept, in file order.
struct mnu_decoded {
    mnu_file_head head;
    bool head_complete = false;  // false: the file ends inside the head
    bool lines_read = false;     // the lines-needed byte was there
    std::vector<mnu_menu*> menus;  // owned by the caller (mnu_free_menu)
    bool truncated = false;        // the file ended inside a record
};

// Size of the stored window record that starts at data[0], or 0 when its
// 60-byte head is not all there. *complete tells whether its runs end with
// their 0 flag before the data does; a cut record is as long as what is left.
size_t mnu_window_record_size(const uint8_t* data, size_t size, bool* complete);

// Decodes a menu definition file held in memory. first_menu (0 means 1)
// skips the menus numbered below it and menu 0; max_menus (0 means 255) stops
// after that many have been kept. Never reads outside [data, data + size).
void mnu_decode(const uint8_t* data, size_t size, int first_menu, int max_menus,
                mnu_decoded* out);

// Frees a menu and its ring of items (their windows must be closed already).
void mnu_free_menu(mnu_menu* menu);

// Whether the item can be chosen: its level is within the operator's, its
// menu level within the module's and it is not of type 'I'.
bool mnu_item_available(const mnu_item* item, int operator_level, int menu_level);

// The hot letter of an item: the character at its hot-letter position, or 0
// when the position is 0 or past the end of the text (no hot letter).
char mnu_hot_letter(const mnu_item* item);

// True when the key code is three blanks (no key code).
bool mnu_key_code_blank(const mnu_item* item);

// The key code Alt with the character gives ('A'..'Z', '0'..'9', '-', '='),
// the key's scan code with bit 7 set; 0 for any other character.
uint8_t mnu_alt_key(uint8_t character);

// One loaded menu file: the menus by number, the header and footer windows,
// the status-field placements and the engine's state. The program owns it
// from mnu_load to mnu_free.
struct mnu_context {
    std::string path;                 // on input the bare name; after loading the path found
    win_record* header = nullptr;
    win_record* footer = nullptr;
    mnu_menu* menus[MNU_MAX_MENUS + 1] = {};  // slot n holds menu n; slot 0 stays empty
    mnu_menu* current_menu = nullptr;
    mnu_item* current_item = nullptr;
    int16_t pull_down_count = 0;      // pull-downs to open again after a move along a bar
    int16_t column_offset = 0;        // added to every menu's position when it opens
    int16_t row_offset = 0;
    mnu_item* key_list = nullptr;     // items with key codes, by menu number and ring order
    std::bitset<256> key_letters;     // first key-code characters, in their Alt form
    uint8_t lines_needed = 0;
    int16_t load_mode = 0;            // 0 all read; 1 help windows read when asked for
    int16_t file = -1;                // DOS handle of the menu file while open
    bool file_open = false;
    uint16_t file_mode = 0;           // recorded, not used
    mnu_status_field path_field;
    mnu_status_field date_field;
    mnu_status_field clock_field;
    mnu_status_field lock_field;
    uint32_t generation = 0;          // changes with every load and free
};

// Settings shared by every context (mnu_init sets them).
struct mnu_settings {
    uint8_t menu_level = MNU_MODULE_MENU_LEVEL;  // items above it are out of reach
    uint8_t jumped_from = 0;  // menu current when a key code first jumped to a sub-menu
    int16_t load_mode = 2;    // 2: the caller's load mode applies; else it replaces it
};
extern mnu_settings mnu_module;

// Called with the lines a file needs when they are not the 25 of a
// 25-line screen; the main library does nothing there
// (mnu_keep_screen_lines), the utility runtime switches to a taller text
// mode when the file needs more.
extern void (*mnu_screen_lines_hook)(int lines_needed);
void mnu_keep_screen_lines(int lines_needed);

// Loads the file named by ctx->path (looked for along the search list) into
// the context. first_menu 0 means 1 (menus below it are skipped), max_menus
// 0 means 255, load_mode 0 reads everything and closes the file, 1 keeps it
// open and reads item help when asked for. The caller tests
// ctx->current_menu. A missing file leaves the context empty; one that
// cannot be opened or holds fewer than 4 bytes gives the two default boxes
// and no menus. A file cut short gives the menus and items read before the
// cut.
void mnu_load(mnu_context* ctx, int first_menu, int max_menus, int load_mode);

// Closes a menu's window and its items' help windows, then frees it.
void mnu_discard_menu(mnu_menu* menu);

// Rebuilds the key list and the key-letter set from the loaded menus.
void mnu_build_key_list(mnu_context* ctx);

// Turns off (column 0) each status field that lies outside its window: the
// date field (window-relative) in the header, the clock field (screen
// position) in the header's rectangle, the path field (window-relative) in
// the footer, the lock-key field (screen position) in the footer's rectangle.
void mnu_check_status_fields(mnu_context* ctx);

// The menu an item's target names ('M', 'J'), or null when none is loaded.
mnu_menu* mnu_target_menu(const mnu_context* ctx, const mnu_item* item);
// The menu number a target text gives, or 0 when it names none.
int mnu_target_number(const std::string& target);

// The writer's view of a file, for the tool that compiles menu sources and
// for tests: the head, the stored window records as bytes, and the menus
// with their items (pointer fields are not used).
struct mnu_encoded_item {
    mnu_item item;
    std::vector<uint8_t> help_record;  // a stored window record, or empty
};
struct mnu_encoded_menu {
    mnu_menu menu;  // item_count is taken from items
    std::vector<mnu_encoded_item> items;
};
struct mnu_encoded_file {
    mnu_file_head head;  // version 1 to 99; lines_needed as stored
    std::vector<uint8_t> header_record;
    std::vector<uint8_t> footer_record;
    std::vector<mnu_encoded_menu> menus;
};

// Writes the file, always with its version header. False, with *error set,
// for what the format cannot hold: a version outside 1 to 99, a title over
// 40 characters, more than 255 items, a string over 255 characters, or
// menu levels in a version-1 file.
bool mnu_encode(const mnu_encoded_file& file, std::vector<uint8_t>* out, std::string* error);
