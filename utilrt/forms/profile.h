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
// The run-time error stop writes this text and the code on the standard
// output and ends the program with the code.
constexpr char UT_RUN_TIME_ERROR_TEXT[] = "Runtime error";
// A read error of that file keeps what was read, leaves the rest at its
// defaults and shows an alert: this text, the file name and the DOS
// error's message, cut to the alert's width.
constexpr char UT_ATTR_READ_FAILED_TEXT[] = "Error Reading ";
constexpr size_t UT_ALERT_WIDTH = 76;

// The shared-block marker: a first argument that holds it is no data path.
constexpr char UT_SHARED_BLOCK_MARKER[] = "QKGV";

// The mismatch notice's colour and its waits.
constexpr uint8_t UT_MISMATCH_COLOUR = 140;
constexpr double UT_MISMATCH_SECONDS = 3;

// Settings blocks of the utility programs begin with their marker's length
// byte; the settings block is 12 bytes.
constexpr size_t UT_SETTINGS_BLOCK_SIZE = 12;
constexpr uint8_t UT_SETTINGS_MARKER[] = {8, 0x94, 'Q', 'K', 'P', 'S', 'K', 'L', '_'};
// The password block, 18 bytes: its marker, then the master password,
// scrambled, as a length-prefixed text of at most 8 characters.
constexpr size_t UT_PASSWORD_BLOCK_SIZE = 18;
constexpr uint8_t UT_PASSWORD_MARKER[] = {8, 0x94, 'Q', 'K', 'P', 'S', 'W', 'D', '_'};
constexpr size_t UT_PASSWORD_MAX = 8;

// The password dialog: its texts' lengths set the window width (their
// longest + 12), and a blank or mistyped entry sounds this beep kind.
constexpr int UT_PASSWORD_TEXT_LENGTHS[] = {26, 11, 27, 11, 25, 11};
constexpr int UT_PASSWORD_WIDTH_EXTRA = 12;
constexpr uint8_t UT_MISTYPED_BEEP = 1;

// The screen saver's copy of the screen takes this many bytes over the
// screen's size; its delay prompt has this picture.
constexpr size_t UT_SAVER_COPY_EXTRA = 16;
constexpr char UT_DELAY_PICTURE[] = "3#";

// The record list's Alt-M may take the window this many rows further down
// than the main library's.
constexpr int UT_LIST_MOVE_DOWN_EXTRA = 2;

} // namespace ut
