// Printing the manual: the overview, the index, or a range of pages or of
// chapters, to a printer device or to a file.
//
// The output is a device (PRN, LPT1..LPT3, NUL; CON is refused) opened as
// a device, or a file, created or truncated, after the operator agreed to
// overwrite one that exists. Names of the suite's own files (data, index,
// operator, settings, attribute, menu, manual and screen files) are
// refused, whatever directory they name: printing over them would destroy
// them.
//
// Each printed line has its attribute codes removed, its repeat codes
// expanded and its characters made printable, and ends with CR LF. A page
// of a range is printed under the heading "Page : n" and ends with a form
// feed; the overview and the index get a form feed after every 60 lines
// and one at the end.
#pragma once

#include <cstdint>
#include <string>

// The choices of the print dialog, by their letters.
enum : char {
    MAN_PRINT_OVERVIEW = 'A',
    MAN_PRINT_INDEX = 'B',
    MAN_PRINT_PAGES = 'C',
    MAN_PRINT_CHAPTERS = 'D',
};
// Lines of a printed page.
constexpr int MAN_PRINT_PAGE_LINES = 60;
// Width the page heading is right-aligned in.
constexpr int MAN_PRINT_HEADING_WIDTH = 77;

// The printable form of a coded line (without its line end).
std::string man_print_text(const std::string& coded);

// The check of the output prompt: 0 for a name with a blank inside it, or
// CON (in any case, with or without a colon or directory).
int man_check_device(const char* name);
// True when the name is one of the suite's own files (by its extension).
bool man_output_refused(const char* name);

// The pages from the first page of the first chapter to the page before
// the first page of the chapter after the last, at least one page. False
// when the chapters are not 1..chapters or the last is before the first.
bool man_chapter_pages(int first_chapter, int last_chapter, int* first_page, int* last_page);

// Opens the output for printing: a device as a device; a file, after the
// overwrite question when it exists, created or truncated. -1 when it is
// refused, not wanted or cannot be opened (the alerts are shown).
int16_t man_open_output(const char* name);

// Prints kind MAN_PRINT_OVERVIEW, MAN_PRINT_INDEX, or a page range
// (first..last) for the other two, through the output-device writer.
// False when printing was stopped (the operator answered Abort, or
// pressed Esc at the pause).
bool man_print_to(int16_t handle, char kind, int first_page, int last_page);

// The print dialog (Ctrl-P in the viewer).
void man_print(int current_page);
