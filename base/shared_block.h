// The shared global-variable block that outlives each program: the logged
// on operator, the security level, the command the menu leaves for the
// outer loop. A program finds it through its "QKGV" argument; started
// without one it makes a block of its own with default values.
//
// Layout (539 bytes, little-endian): signature "TOLMARIN" (NUL-ended or
// length-prefixed, 9 bytes), block size 539 (int32), then the 526-byte
// record whose fields are at the GV_ offsets below.
#pragma once

#include <cstdint>

constexpr int GV_HEADER_SIZE = 13;
constexpr int GV_RECORD_SIZE = 526;
constexpr int GV_BLOCK_SIZE = GV_HEADER_SIZE + GV_RECORD_SIZE;

// Offsets and widths of the record's fields (width includes the length
// byte or the NUL).
enum : int {
    GV_OPERATOR = 0, GV_OPERATOR_WIDTH = 9,
    GV_PROGRAM = 9, GV_PROGRAM_WIDTH = 9,
    GV_LEVEL = 18,
    GV_LICENSEE = 19, GV_LICENSEE_WIDTH = 41,
    GV_RUN_PROGRAM = 60, GV_RUN_PROGRAM_WIDTH = 80,
    GV_RUN_TAIL = 140, GV_RUN_TAIL_WIDTH = 129,  // always length-prefixed
    GV_RESTART = 269, GV_RESTART_WIDTH = 256,    // always length-prefixed
    GV_FORM = 525,                               // 'P' or 'C'
};

constexpr char GV_SIGNATURE[] = "TOLMARIN";
constexpr char GV_DEFAULT_OPERATOR[] = "********";
constexpr char GV_DEFAULT_LICENSEE[] = "Brantel Software Pty. Ltd.";
constexpr char GV_NO_BLOCK_TEXT[] = "Unable To Locate/Allocate The Requested Global Variable Space";

// The two string forms of the block's texts (the form flag at GV_FORM).
constexpr char GV_FORM_COUNTED = 'P';  // length-prefixed
constexpr char GV_FORM_NUL = 'C';      // NUL-ended

// How a program keeps the block: the main library's programs keep its
// texts NUL-ended in a DOS block; a runtime with other rules installs its
// own once, before gv_attach, for the whole process.
struct gv_block_rules {
    char form;                        // GV_FORM_NUL or GV_FORM_COUNTED: texts and signature
    void* (*allocate)(int32_t size);  // a new block, or null
    void (*release)(void* block);
    const char* line_end;             // after GV_NO_BLOCK_TEXT on the console
};
extern const gv_block_rules gv_standard_rules;
extern const gv_block_rules* gv_rules_in_use;

// Module state.
extern uint8_t* gv_current;   // the record in use
extern uint8_t* gv_block_ptr; // the block
extern int gv_allocated;      // 1 when this program allocated the block
extern int gv_from_menu;      // 1 when the block was handed over
extern char gv_own_path[80];  // the program's full file name
extern char gv_own_dir[80];   // its drive and directory, trailing backslash
extern char gv_own_name[80];  // its base name
extern char gv_own_ext[80];   // its extension with the "."
extern char path_search_list[256]; // QKPATH;PATH;own directory

// Once-only start-up: finds or makes the block, fills or converts it, finds
// the own path, registers the release at exit and builds the search list.
// Without a block the text GV_NO_BLOCK_TEXT goes to the console and the
// program ends with a failure's exit code (MEM_EXIT_FATAL).
void gv_attach();
// 1 when a handed-over block was found (the first "QKGV" argument whose
// block passes every check) or a new one was allocated.
int gv_find_or_allocate(const char* signature, int32_t data_size, uint8_t** block, int* allocated);
// Sets gv_current; fills a new block with defaults or converts a handed
// over one to the form of gv_rules_in_use (NUL-ended by default).
void gv_fill_defaults(uint8_t* block);
void gv_find_own_path();
// The 32-bit value that 8 characters encode (byte i in characters 2i and
// 2i + 1, low nibble first); false when the text is not 8 characters in
// '0'..'?'.
bool gv_decode_address(const char* text, uint32_t* value);
// The 8 characters of value and a NUL (dst: 9 bytes).
void gv_encode_address(char* dst, uint32_t value);
// A length-prefixed text in place to a NUL-ended one; a length byte above
// n - 1 makes the field empty.
void gv_counted_to_nul(uint8_t* field, int n);
// A NUL-ended text in place to a length-prefixed one: the characters before
// the NUL, at most n - 1 of them, move up a byte under their count.
void gv_nul_to_counted(uint8_t* field, int n);
// A DOS block at the top of the largest free area, or null.
void* dos_alloc_high(int32_t size);
// Exit handler: frees a block this program allocated.
void gv_exit_free();

// The security level, 0 for a value outside 0..9.
int gv_level();
// The search list for programs to run: QKPATH, then the own directory.
const char* gv_program_search_list();
// Fills a new block in place: signature and size, then the defaults for
// program name (up to 8 characters, cut to the field). Used by whoever
// makes a block (this module, the launcher).
void gv_init_block(uint8_t* block, const char* program_name);
// Copies text into a NUL-ended field of width bytes, cut to width - 1.
void gv_set_text(uint8_t* field, int width, const char* text);

// The first "QKGV" argument's block that passes every check and holds the
// signature, or null.
uint8_t* gv_find_handed_over(const char* signature);
// The search list QKPATH ";" PATH ";" own_dir into dst (256 bytes), at most
// 255 characters, no entry ever cut.
void gv_make_search_list(char* dst, const char* own_dir);

// Checks a handed-over record before it is used: a level outside 0..9
// becomes 0, the command tail's length byte is held to its field.
void gv_check_record(uint8_t* record);
// Converts the four text fields that change form (operator, program name,
// licensee, program to run) with convert, on a copy written back with the
// form flag (form) last.
void gv_convert_record(uint8_t* record, void (*convert)(uint8_t* field, int width), char form);
// Calls visit for each of those four fields.
void gv_for_each_text_field(void (*visit)(uint8_t* field, int width), uint8_t* record);

// Tests: forgets the once-only state so that gv_attach runs again.
void gv_reset_for_tests();
