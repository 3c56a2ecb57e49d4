/*
 * Holds the error texts, the two log layouts and the two profiles that bind them to numeric limits
 * and switches. Code that needs a limit or a text reads it through eng_profile_active, so changing
 * that one pointer changes texts, limits and log layout together. A code becomes text by a search
 * of the active profile's own table, then its common table, then its fixed unknown text. The log
 * composers are reached through the profile's format_log pointer and take the code's text as an
 * argument.
 */
#include "engine/limits.h"

#include <cstdio>

#include "platform/clock.h"

namespace {

// Serves twice: as the main profile's own table and as the utility profile's fallback, so a text
// changed here also shows in the utility programs wherever utility_texts lacks the code. Lookup
// takes the first match, so a code entered twice would show only its first text.
const eng_text_entry main_texts[] = {
    {1, "Invalid DOS function code"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {1000, "Record size is greater than max record size"},
    {1001, "Record size is too small"},
    {1002, "Key length is greater than max key length"},
    {1003, "Data File created with different record size"},
    {1004, "Index File created with different key or page size"},
    {1005, "Not enough memory for page stack"},
    {1006, "File damaged - Run File Recovery"},
    {1007, "Index File damaged - Run File Recovery"},
    {1008, "File would grow past its largest size"},
    {2000, "Illegal attempt to alter STATUS record"},
    {2001, "Record number outside the file"},
    {2002, "Record is already deleted"},
};

// The utility programs' own texts; the codes they do not name read as in
// the main table.
const eng_text_entry utility_texts[] = {
    {1, "INVALID DOS FUNCTION CODE"},
    {2, "FILE NOT FOUND"},
    {3, "PATH NOT FOUND"},
    {4, "TOO MANY OPEN FILES"},
    {5, "ACCESS DENIED"},
    {6, "INVALID HANDLE"},
    {8, "NOT ENOUGH MEMORY"},
    {12, "INVALID FILE ACCESS CODE"},
    {15, "INVALID DRIVE NUMBER"},
    {16, "CANNOT REMOVE CURRENT DIRECTORY"},
    {17, "CANNOT RENAME ACROSS DRIVES"},
    {1006, "FILE DAMAGED - RUN FILE RECOVERY"},
    {1007, "INDEX FILE DAMAGED - RUN FILE RECOVERY"},
    {1008, "FILE WOULD GROW PAST ITS LARGEST SIZE"},
    {2000, "Illegal attempt to alter the STATUS record"},
    {2001, "RECORD NUMBER OUTSIDE THE FILE"},
    {2002, "RECORD IS ALREADY DELETED"},
};

// "Thu Dec 31 00:20:10 2026", as the run-time library's time text.
std::string long_time_text() {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    clock_wall_time now{};
    clock_wall(&now);
    char text[64];
    // The month counts from 1: 1 gives (1 + 11) % 12 = 0, Jan, and 12 gives 11, Dec. The day is
    // padded with a space, the time with zeros.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", days[now.weekday % 7],
                  months[(now.month + 11) % 12], now.day, now.hour, now.minute, now.second,
                  now.year);
    return text;
}

// The file name may be empty but not null, since its first character is read; when it is empty the
// record number is left out too.
std::string main_log(const char* code_text, int code, const char* file, int32_t record) {
    std::string out = "Database I/O Fatal Error generated at " + long_time_text() + "\r\n\r\n";
    out += "Error " + std::to_string(code) + " " + code_text + "\r\n\r\n";
    if (file[0] != '\0') {
        out += std::string("File: ") + file + "\r\nRecord: " + std::to_string(record) + "\r\n";
    }
    return out;
}

std::string utility_log(const char* code_text, int code, const char* file, int32_t record) {
    clock_wall_time now{};
    clock_wall(&now);
    char when[64];
    // Nothing is padded here: five past nine and three seconds reads 9:5:3, and the date runs
    // month, day, year.
    std::snprintf(when, sizeof when, "%d:%d:%d %d/%d/%d", now.hour, now.minute, now.second,
                  now.month, now.day, now.year);
    std::string out = std::string("Database I/O Fatal Error generated at  ") + when + "\r\n\r\n";
    out += "ERROR " + std::to_string(code) + code_text + "\r\n\r\n";
    if (file[0] != '\0') {
        // 66 characters are what a control block's name field holds besides its NUL; a shorter
        // name passes whole.
        out += "File : " + std::string(file).substr(0, 66) + "\r\nRecord : " +
               std::to_string(record) + "\r\n";
    }
    return out;
}

}  // namespace

// Values are matched to the fields of eng_profile by position alone, so a field added or moved
// there must be added or moved in both profiles. The 1814 scratch bytes exceed both the 1024-byte
// record limit and the largest index page record, 36 x 41 + 329 = 1805.
const eng_profile eng_main_profile = {
    "main",
    20,
    1024,
    4,
    1814,
    eng_key_form::nul_ended,
    true,
    21,
    main_texts,
    sizeof main_texts / sizeof main_texts[0],
    nullptr,
    0,
    "UnRecognized",
    "Unexpected Locked Index ?? 'R'etry or 'A'bort Program [R/A] : ",
    "Database I/O Fatal Error generated at  ",
    "",
    "Press Any Key to Continue",
    "QKIOERR.OR",
    main_log,
    true,
    false,
    true,
    nullptr,
};

const eng_profile eng_utility_profile = {
    "utility",
    20,
    4096,
    32,
    4096,
    eng_key_form::length_prefixed,
    false,
    21,
    utility_texts,
    sizeof utility_texts / sizeof utility_texts[0],
    main_texts,
    sizeof main_texts / sizeof main_texts[0],
    "ERROR UNRECOGNIZED ??",
    "Unexpected Locked Index ?? \"R\"etry or \"A\"bort Program [R/A] : ",
    "Database I/O Fatal Error generated at  ",
    " : ",
    "Press Any Key to Continue",
    "QKIOERR.OR",
    utility_log,
    false,
    true,
    false,
    nullptr,  // the utility runtime puts its own key read here
};

const eng_profile* eng_profile_active = &eng_main_profile;

// With the utility profile, 2 gives its own FILE NOT FOUND, 200 falls through to Division by zero
// in the main table, and 999 gives the unknown text. The result points to static text, which the
// caller must not free.
const char* eng_error_message(int code) {
    const eng_profile& p = *eng_profile_active;
    for (size_t i = 0; i < p.text_count; ++i) {
        if (p.texts[i].code == code) return p.texts[i].text;
    }
    for (size_t i = 0; i < p.common_text_count; ++i) {
        if (p.common_texts[i].code == code) return p.common_texts[i].text;
    }
    return p.unknown_text;
}
