// The display-attribute file QKATTR.SET and the display settings it fills.
//
// The file is text, one "KEY=value" a line: AV, IV and EV (decimal
// attributes 1 to 255) and SNOW (Y or N). Blanks are ignored, letters are
// taken in upper case, the last of a key wins. A DOS-written file has CR LF
// line ends; both kinds are read.
#pragma once

#include <cstddef>
#include <cstdint>

// The display settings (entries 32 to 39 of the library's settings table).
struct cfg_display_settings {
    uint8_t active;       // AV: the current record's fields, the attribute after editing, prompt borders
    uint8_t reserved_33;
    uint8_t inactive;     // IV: the other records' fields, prompt fill
    uint8_t edit;         // EV: the field being edited
    uint8_t reserved_36;
    uint8_t chooser;      // the file chooser's entries
    uint8_t resume;       // resume position of the field editor; 0 = off
    uint8_t reserved_39;
};
extern cfg_display_settings cfg_attributes;
extern const cfg_display_settings cfg_attribute_defaults;

constexpr const char* CFG_ATTRIBUTE_FILE = "QKATTR.SET";
constexpr size_t CFG_LINE_MAX = 79;
constexpr uint16_t CFG_FILE_MODE_MAX = 0666;  // the file holds no secret  // characters of a line that are read

enum cfg_error_kind : uint8_t {
    CFG_UNKNOWN_COMMAND = 0,
    CFG_BAD_IV = 2,
    CFG_BAD_AV = 3,
    CFG_BAD_EV = 4,
    CFG_BAD_SNOW = 6,
};

// How a runtime reads the file. The suite's programs use
// cfg_standard_reading; another runtime installs its own
// (cfg_reading_in_use) once, for the whole process.
struct cfg_read_rules {
    size_t line_max;                    // characters of a line that are read
    int32_t (*number)(const char* text);  // an attribute's value (its low 8 bits are kept)
    // Called with the DOS error when the file cannot be read to its end;
    // what was read is taken when it returns. None: silently.
    void (*read_failed)(const char* file_name, uint16_t error);
};
extern const cfg_read_rules cfg_standard_reading;
extern const cfg_read_rules* cfg_reading_in_use;

// Reads the file; a file that cannot be opened leaves the settings as they
// are, silently. Each bad line is reported through cfg_error_hook.
void cfg_read_attributes(const char* file_name);
// The same over the file's bytes (file_name is for the error screen).
void cfg_read_attribute_text(const char* file_name, const char* data, size_t length);

// The error screen on rows 1 to 8, then one key. kind 0 is an unknown
// command; the others an invalid parameter (value shown).
void cfg_report_error(uint8_t kind, const char* file_name, const char* line, const char* value);
// The three texts of the error screen (each out of 256 bytes).
void cfg_error_lines(uint8_t kind, const char* file_name, const char* line, const char* value,
                     char* row1, char* row2, char* row3);
// Called for each bad line; cfg_report_error unless a program sets another.
extern void (*cfg_error_hook)(uint8_t kind, const char* file_name, const char* line,
                              const char* value);

// Writes the four lines "AV=..", "IV=..", "EV=..", "SNOW=Y|N", whole: under
// a scratch name beside the file first, then in its place (the old file's
// group and mode kept). When it cannot be created or written: the "Cannot
// Create File" alert, the old file as it was, and false.
bool cfg_write_attributes(const char* file_name);
