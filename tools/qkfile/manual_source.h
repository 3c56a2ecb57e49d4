// Manual sources: the plain text from which the on-line manuals (.MAN) are
// compiled, and the dump that turns a manual back into such a source.
//
// A source is read line by line. A line whose first character is '.' is a
// directive; a line whose first character is ';' is a comment; every other
// line is a text line of the current page.
//
//   .title TEXT        the manual's title (shown on the text window's border)
//   .chapter           starts a new page that is the first page of a new chapter
//   .page              starts a new page
//   .section N TEXT    an overview entry for the current page: section
//                      number N ("3", "3.1", ...) and its title
//   .index TERM        the current page is listed in the index under TERM
//   .xref T1|T2|...    the current page's cross-reference topics
//
// In text lines, titles, terms and topics a backslash begins an escape:
//   \xHH               the byte HH (hexadecimal; not 00h or FFh)
//   \aHH               switch to attribute HH (coded text FFh 02h HH)
//   \rHHc              HH copies of the character c (coded text FFh 01h HH c;
//                      c may itself be a \xHH escape)
//   \c                 the character c itself, for any other c (\\ \. \;);
//                      directive arguments lose blanks at their ends, so a
//                      title that begins or ends with a blank writes it "\ "
// Attribute and repeat codes are allowed in text lines only.
//
// The compiler refuses what the viewer would misread: a text line wider
// than the text window (78 visible columns), a page of more than 100 lines,
// bytes 00h and FFh (and other control characters) outside codes, commas in
// index terms, "|" inside a topic, overlong strings, and text before the
// first page. The overview is sorted by section number, the index by term
// (letters compared in upper case), each term's pages in ascending order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compiles a source into a manual image; on failure returns false with
// "line N: what" (or a whole-file message) in *error.
bool qkfile_compile_manual(const std::string& source, std::vector<uint8_t>* image, std::string* error);

// Writes a checked manual image back as a source that compiles to the same
// image; false with the reason when the image is no valid manual.
bool qkfile_dump_manual(const std::vector<uint8_t>& image, std::string* source, std::string* error);
