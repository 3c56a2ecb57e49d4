// The utility runtime's forms: its limits, texts and key rules, in one
// place. The field editor, the boxes and the attribute-file reader are the
// main library's (forms/), driven by these values where the two differ.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ut {

// A picture handed to the field routines and the prompt keeps at most this
// many characters (before its repeat counts are expanded).
constexpr int UT_PICTURE_MAX = 20;

// Tab and Shift+Tab move the cursor this many template places and do not
// end an edit.
constexpr int16_t UT_TAB_STEP = 6;

// The prompt's title and error text are taken as at most this long (the
// title is then cut to the main library's 70).
constexpr int UT_PROMPT_TEXT_MAX = 80;

// The context-help notice and the window that holds it.
constexpr char UT_NO_HELP_TEXT[] = "No \"Context Sensitive Help\" has been defined for this item.";
constexpr int UT_NO_HELP_COLUMN = 10;
constexpr int UT_NO_HELP_WIDTH = 61;
// Shift+F1 in a help window shows the free memory in so many places.
constexpr int UT_FREE_MEMORY_PLACES = 6;

// The display-attribute file: its name is taken as at most this long, its
// lines as at most this long.
constexpr size_t UT_ATTR_NAME_MAX = 79;
constexpr size_t UT_ATTR_LINE_MAX = 80;
// A read error of that file ends the program with the runtime's I/O error:
// this line on the standard output and this exit code.
constexpr int UT_READ_ERROR_CODE = 100;
constexpr char UT_READ_ERROR_TEXT[] = "Runtime error 100";

// The shared-block marker: a first argument that holds it is no data path.
constexpr char UT_SHARED_BLOCK_MARKER[] = "QKGV";

// The mismatch notice's colour and its waits.
constexpr uint8_t UT_MISMATCH_COLOUR = 140;
constexpr double UT_MISMATCH_SECONDS = 3;

} // namespace ut
