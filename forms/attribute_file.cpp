/*
 * Turns the text of a settings file into cfg_attributes and vid_snow, and writes the same values
 * back as text. Reading goes from the whole file to lines, from each line to a five-character key
 * slot and a value, and from there to one setting. A bad line is reported through cfg_error_hook
 * and reading goes on with the next. The rules in cfg_reading_in_use decide the line length, the
 * number conversion and what happens on a read error, so they must be installed before a read
 * starts.
 */
#include "forms/attribute_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/file_replace.h"
#include "forms/message_boxes.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "platform/dos_file.h"

// Filled by position: active 0x70, inactive 0x07, edit 0x0F, chooser 0x70 and resume 0, with the
// reserved bytes between them. Moving a field in the struct shifts these values silently.
const cfg_display_settings cfg_attribute_defaults = {0x70, 0x07, 0x07, 0x0F, 0x4F, 0x70, 0, 0x06};
cfg_display_settings cfg_attributes = cfg_attribute_defaults;

// May be set to null: bad lines are then passed over without a report.
void (*cfg_error_hook)(uint8_t, const char*, const char*, const char*) = cfg_report_error;
const cfg_read_rules cfg_standard_reading = {CFG_LINE_MAX, str_to_long, nullptr};
// Used without a null check for every line, so it must point to rules that live as long as reading
// can happen.
const cfg_read_rules* cfg_reading_in_use = &cfg_standard_reading;

namespace {

// The texts of the error screen.
constexpr const char* TEXT_TITLE = "ERROR in Parameter Setup File";
constexpr const char* TEXT_UNKNOWN = "Unknown Command In Line";
constexpr const char* TEXT_INVALID = "Invalid Parameter";
constexpr const char* TEXT_IN_LINE = "In Line";

// Key slots, five characters each, in the order of the keys below.
constexpr const char* KEY_SLOTS = "AV=  IV=  EV=  SNOW=";
// The value is the slot's index in KEY_SLOTS: KEY_EV = 2 starts at character 10.
enum key : int { KEY_AV = 0, KEY_IV = 1, KEY_EV = 2, KEY_SNOW = 3, KEY_UNKNOWN = -1 };
constexpr size_t KEY_WIDTH = 5;
constexpr size_t VALUE_MAX = 10;

// Name given to the latest read, kept here so that report can pass it on without each step
// carrying it.
std::string remembered_file;

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// The slot must be padded to five characters: "IV=  " matches at offset 5 and gives KEY_IV, an
// unpadded "IV=" would match nothing.
int find_key(const std::string& slot) {
    for (int k = KEY_AV; k <= KEY_SNOW; ++k)
        if (std::strncmp(KEY_SLOTS + k * KEY_WIDTH, slot.c_str(), KEY_WIDTH) == 0) return k;
    return KEY_UNKNOWN;
}

void report(uint8_t kind, const std::string& line, const std::string& value) {
    if (cfg_error_hook) cfg_error_hook(kind, remembered_file.c_str(), line.c_str(), value.c_str());
}

// The low byte is stored before it is tested, so a bad value replaces the old attribute with 0. A
// number such as 256 also ends as 0 and is reported.
void set_attribute(uint8_t* entry, uint8_t kind, const std::string& line, const std::string& value) {
    *entry = uint8_t(cfg_reading_in_use->number(value.c_str()));
    if (*entry == 0) report(kind, line, value);
}

// One line as read from the file (at most CFG_LINE_MAX characters, its
// line end already taken off).
void apply_line(const std::string& raw) {
    // Blanks go before the line is split, so "s n o w = y" is read as "SNOW=Y".
    std::string line;
    for (char c : raw)
        if (c != ' ') line += upper(c);
    if (line.empty()) return;

    std::string slot, value;
    int k;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        value = line.substr(0, VALUE_MAX);
        k = KEY_UNKNOWN;
    } else {
        // The slot keeps the equals sign: "EV=31" gives "EV=  " and the value "31". A longer key
        // such as "SNOWX=Y" is cut to "SNOWX", which has no sign in it and so matches no slot.
        slot = line.substr(0, std::min(equals + 1, KEY_WIDTH));
        slot.resize(KEY_WIDTH, ' ');
        value = line.substr(equals + 1, VALUE_MAX);
        k = find_key(slot);
    }
    if (k == KEY_UNKNOWN) {
        report(CFG_UNKNOWN_COMMAND, line, value);
        k = KEY_AV;  // an unknown line counts as an AV line
    }
    switch (k) {
    case KEY_AV: set_attribute(&cfg_attributes.active, CFG_BAD_AV, line, value); break;
    case KEY_IV: set_attribute(&cfg_attributes.inactive, CFG_BAD_IV, line, value); break;
    case KEY_EV: set_attribute(&cfg_attributes.edit, CFG_BAD_EV, line, value); break;
    case KEY_SNOW:
        // Only the first letter counts, so "YES" turns it on. Any other value is reported and
        // leaves vid_snow as it was.
        if (!value.empty() && value[0] == 'Y') vid_snow = 1;
        else if (!value.empty() && value[0] == 'N') vid_snow = 0;
        else report(CFG_BAD_SNOW, line, value);
        break;
    }
}

}  // namespace

void cfg_read_attribute_text(const char* file_name, const char* data, size_t length) {
    // Set before the first line is applied, because report hands this name to the hook.
    remembered_file = file_name ? file_name : "";
    // A DOS text file ends at Ctrl-Z.
    if (const void* eof = std::memchr(data, 0x1A, length)) length = size_t(static_cast<const char*>(eof) - data);
    size_t at = 0;
    while (at < length) {
        size_t end = at;
        while (end < length && data[end] != '\n') ++end;
        std::string line(data + at, end - at);
        // Steps over the line feed. After a last line without one this lands past length, which
        // ends the loop with that line still read.
        at = end + 1;
        // DOS ends lines with CR LF, and a text ends at a NUL.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        // An over-long line is cut, not read as several: its tail is no command.
        if (line.size() > cfg_reading_in_use->line_max) line.resize(cfg_reading_in_use->line_max);
        // Blanks are still in the line when it is cut to line_max, so they use up its length too.
        apply_line(line);
    }
}

// Each row must have room for 256 bytes; a longer text is cut there and still NUL-ended.
void cfg_error_lines(uint8_t kind, const char* file_name, const char* line, const char* value,
                     char* row1, char* row2, char* row3) {
    std::snprintf(row1, 256, "****** %s %s ******", TEXT_TITLE, file_name);
    if (kind == CFG_UNKNOWN_COMMAND)
        std::snprintf(row2, 256, "%s : ", TEXT_UNKNOWN);
    else
        std::snprintf(row2, 256, "%s : %s, %s : ", TEXT_INVALID, value, TEXT_IN_LINE);
    std::snprintf(row3, 256, "%s", line);
}

// Nothing is reset first: a key missing from the file keeps its present setting.
void cfg_read_attributes(const char* file_name) {
    int16_t handle = -1;
    if (dos_open(file_name, DOS_ACCESS_READ | DOS_SHARE_DENY_WRITE, &handle) != DOS_OK) return;
    std::string data;
    char chunk[4096];
    uint32_t done = 0;
    uint16_t rc;
    while ((rc = dos_read(handle, chunk, sizeof chunk, &done)) == DOS_OK && done > 0) data.append(chunk, done);
    // The handle is closed before read_failed is called, so it is released even if that routine
    // does not return.
    dos_close(handle);
    if (rc != DOS_OK && cfg_reading_in_use->read_failed) cfg_reading_in_use->read_failed(file_name, rc);
    cfg_read_attribute_text(file_name, data.data(), data.size());
}

void cfg_report_error(uint8_t kind, const char* file_name, const char* line, const char* value) {
    constexpr uint8_t COLOUR = 15;
    const char blank_row[] = {char(0xFF), 0x01, char(80), ' ', 0};
    // All eight rows are blanked before the texts go on rows 1 to 3.
    for (int row = 1; row <= 8; ++row) win_write(blank_row, COLOUR, 1, row, nullptr);
    char rows[3][256];
    cfg_error_lines(kind, file_name, line, value, rows[0], rows[1], rows[2]);
    for (int row = 1; row <= 3; ++row) win_write(rows[row - 1], COLOUR, 1, row, nullptr);
    // Waits for a key so the screen can be read; the key itself is dropped.
    kbd_read_hook();
}

bool cfg_write_attributes(const char* file_name) {
    // The longest text, with three attributes of three digits, is 28 characters, so 64 always hold
    // it and length is never more than was stored.
    char text[64];
    int length = std::snprintf(text, sizeof text, "AV=%u\nIV=%u\nEV=%u\nSNOW=%c\n",
                               unsigned(cfg_attributes.active), unsigned(cfg_attributes.inactive),
                               unsigned(cfg_attributes.edit), vid_snow ? 'Y' : 'N');
    // Blanks are taken out of the name, and a name with nothing left goes straight to the alert
    // without a file being touched.
    std::string name;
    for (const char* p = file_name; *p; ++p)
        if (*p != ' ') name += *p;
    // Every program of the suite reads this file at start-up: it is written
    // whole beside the old one and put in its place, never cut.
    const bool written =
        !name.empty() && file_replace_bytes(name.c_str(), text, size_t(length), CFG_FILE_MODE_MAX, false) == DOS_OK;
    if (!written) msg_alert(("Cannot Create File " + name).c_str());
    return written;
}
