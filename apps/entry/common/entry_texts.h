// The texts the data-entry programs share: start-up, the command loop and
// the record commands.
#pragma once

// Keeps the wording and one display time as compile-time constants, without state or code, so
// several sources can include them without clashing at link time.
constexpr char DEP_TEXT_WARNING[] = "Warning !!";
constexpr char DEP_TEXT_ERROR[] = "ERROR";
constexpr char DEP_TEXT_NOT_FROM_MENU[] = "*** You Must enter the system via a menu - Program Aborted ***";
constexpr char DEP_TEXT_INITIALIZING[] = "*** Initializing, Please Wait ... ***";
constexpr char DEP_TEXT_CLOSING[] = "*** Closing Files - Please Wait ***";
constexpr char DEP_TEXT_OPEN_FAILED_TITLE[] = "* ERROR - Cannot Open or Create All Files Needed By The System *";
constexpr char DEP_TEXT_OPEN_FAILED[] = "* Check if Any Files Are Missing and That The Disk Is not Full *";
constexpr char DEP_TEXT_NO_MENU[] = "*** No Files Found ***";
constexpr char DEP_TEXT_PROTECTED[] = "All Items Are Protected - You MUST Log On, (Alt-L), OR Quit, (Alt-X)";
// dep_ask_quit shows this with Y already filled in, so the offered answer is to quit.
constexpr char DEP_TEXT_QUIT[] = "Quit Database (Y/N)?";
constexpr char DEP_TEXT_KEY_EXISTS[] = "Key Already Exists. Please Re-Edit";
constexpr char DEP_TEXT_MISMATCH[] = "Index File mismatch, Press any Key";
constexpr char DEP_TEXT_BAD_INDEX[] = "Bad Index File, Cannot Delete Record";
constexpr char DEP_TEXT_CONFIRM_DELETE[] = "Confirm Deletion of This Record [Y/Esc]";
constexpr char DEP_TEXT_DELETING[] = "Deletion in progress...";
constexpr char DEP_TEXT_MAXIMUM[] = "Maximum Number of Records Reached, Cannot Add Any More ...";
constexpr char DEP_TEXT_NOT_FOUND[] = " Exact Match Not Found, Press any Key...";
constexpr char DEP_TEXT_ENTER_KEY[] = "Enter Key";
// A hex escape takes in every hexadecimal digit that follows, so the blank after the last one is
// needed: without it the "f" of "for" would be read as part of the code.
constexpr char DEP_TEXT_SEARCH_PROMPT[] = "\x11\xC4\xD9 for All, or ESC-Abort >";
constexpr double DEP_MESSAGE_SECONDS = 4;
