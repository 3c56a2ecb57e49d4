// The texts and places of the built-in help windows, for both profiles.
#include "forms/help_windows.h"

namespace {

const char SINGLE_BORDER[] = "\304\277\263\331\304\300\263\332";
constexpr uint8_t HELP_FILL = 47;    // white on green
constexpr uint8_t HELP_BORDER = 46;  // yellow on green
constexpr uint8_t HELP_SHADOW = 8;

template <size_t N>
constexpr uint8_t rows_of(const char* const (&)[N]) {
    return static_cast<uint8_t>(N);
}

// Colour chart: the chooser draws its markers and values into it.
const char* const CHART_LINES[] = {
    "                  Low     High       Dec =      ",
    "                                  \332\304\304\304\304\304\304\304\304\304\304\304\277 ",
    " Foreground --> \333\333\333\333\333\333\333\333\333\333\333\333\333\333\333\333  \263           \263 ",
    "                                  \263           \263 ",
    "                                  \263           \263 ",
    " Background -->         \376\376\376\376\376\376\376\376  \263           \263 ",
    "                                  \300\304\304\304\304\304\304\304\304\304\304\304\331 ",
    "                  Normal  Blink      Hex =      ",
};
// The sixteen foreground colours (colour 0 on blue) and, with the window's
// own colour in column 18, the sixteen backgrounds.
const hlp_attr_run CHART_RUNS[] = {
    {3, 17, 1, 16},  {3, 18, 1, 1},   {3, 19, 1, 2},   {3, 20, 1, 3},   {3, 21, 1, 4},
    {3, 22, 1, 5},   {3, 23, 1, 6},   {3, 24, 1, 7},   {3, 25, 1, 8},   {3, 26, 1, 9},
    {3, 27, 1, 10},  {3, 28, 1, 11},  {3, 29, 1, 12},  {3, 30, 1, 13},  {3, 31, 1, 14},
    {3, 32, 1, 15},  {6, 17, 1, 15},  {6, 19, 1, 47},  {6, 20, 1, 63},  {6, 21, 1, 79},
    {6, 22, 1, 95},  {6, 23, 1, 111}, {6, 24, 1, 127}, {6, 25, 1, 143}, {6, 26, 1, 159},
    {6, 27, 1, 175}, {6, 28, 1, 191}, {6, 29, 1, 207}, {6, 30, 1, 223}, {6, 31, 1, 239},
    {6, 32, 1, 255},
};

const char* const PALETTE_LINES[] = {
    " Use the cursor  Up,  and Down keys to toggle between the ",
    " Foregroung, and Background attribute bars;  then use the ",
    " Cursor Left,  and Right keys to select the desired color ",
    " combination.                                             ",
    " When you have the selected the desired combination press ",
    " <Enter>.  Press <Esc> to abort.                          ",
};

const char* const PICK_CHARACTER_LINES[] = {
    " Use the cursor arrow keys to move the cursor block over ",
    " the character you desire,  then press the  <Enter> key. ",
    " You may also  select  any  character from the  standard ",
    " keyboard by pressing that key.  Press  <Esc> to  Abort. ",
};

const char* const DIRECTORY_LINES[] = {
    " Use the cursor \030\031\032\033 keys to move the highlight bar over the name      ",
    " of the file you desire,  then press <Enter>.   The PgDn and PgUp keys ",
    " will go to other pages, (if they exist).                              ",
    "                                                                       ",
    " Selecting a directory, shown with a trailing '\\', lists its files.    ",
    " To list the files of the current directory                            ",
    " from another DRIVE simultaneously  press 'Ctrl' + <Drive Letter>.     ",
    "                                                                       ",
    "         Press Esc to remove this help window from the screen.         ",
};
const char* const DIRECTORY_LINES_UTILITY[] = {
    " Use the cursor \030,\031,\032,\033,  keys to move the highlight bar over the name ",
    " of the file you desire,  then press <Enter>.   The PgDn and PgUp keys ",
    " will go to other pages, (if they exist).                              ",
    "                                                                       ",
    " Selecting a directory, shown with a trailing \"\\\", lists its files.    ",
    " To list the files of the current directory                            ",
    " from another DRIVE simultaneously  press \"Ctrl\" + <Drive Letter>.     ",
    "                                                                       ",
    "         Press Esc to remove this help window from the screen.         ",
};

#define MANUAL_COMMANDS_REST                                                       \
    " Home, End ............... Go to the Top and Bottom of the current page. ",  \
        " PgDn, PgUp .............. Go to the Next and Previous Page.             ", \
        " Ctrl PgDn, Ctrl PgUp .... Go to the Next and Previous Chapter.          ", \
        " Ctrl Home, Ctrl End ..... Go to the First and Last Chapter.             ", \
        " P(n) .................... Enter the Page No. to Jump to.                ", \
        " C(n) .................... Enter the Chapter No. to Jump to.             ", \
        " F8 ...................... Go to the Overview to select a page.          ", \
        " F9 ...................... Go to the Index to select a page.             ", \
        " Ctrl P .................. Print Manual.  Print Pages, Chapters, etc.    ", \
        " ESC ..................... Leave the Online Manual.                      "
const char* const MANUAL_COMMANDS_LINES[] = {
    " \030\031 ..................... Scroll Up and Down.                            ",
    MANUAL_COMMANDS_REST};
const char* const MANUAL_COMMANDS_LINES_UTILITY[] = {
    " \030,\031 ..................... Scroll Up and Down.                           ",
    MANUAL_COMMANDS_REST};
#undef MANUAL_COMMANDS_REST

const char* const FILE_RECOVERY_LINES[] = {
    "   This module will enable you to purge all deleted records, and/or rebuild   ",
    "   damaged index files.  It works on every file of the set, or only on the    ",
    "   files you select below.                                                    ",
    "                                                                              ",
    "    NOTE :- Be sure to have at least  one  backup of your data BEFORE you     ",
    "            start.  Purged records cannot be brought back, and a rebuild      ",
    "            that is stopped part way leaves the index files unusable until    ",
    "            it is run again.                                                  ",
    "                                                                              ",
    "                                                                              ",
    "                     \332\304\304\304\304\304\304\304\304\304\304\304\304\302\304\304\304\304"
    " Selected Files \304\304\304\304\304\302\304\304\304\304\304\304\304\304\304\304\304"
    "\304\277    ",
    "                     \263            \263            \263            \263            \263    ",
    " Use \030\031\032\033 to move    \263            \263            \263            \263            \263    ",
    " between Files.      \263            \263            \263            \263            \263    ",
    "                     \263            \263            \263            \263            \263    ",
    " Press S to Select & \263            \263            \263            \263            \263    ",
    " Unselect Files.     \263            \263            \263            \263            \263    ",
    " Selected/UnSelected \263            \263            \263            \263            \263    ",
    "                     \300\304\304\304\304\304\304\304\304\304\304\304\304\301\304\304\304"
    "\304\304\304\304\304\304\304\304\304\301\304\304\304\304\304\304\304\304\304\304\304\304"
    "\301\304\304\304\304\304\304\304\304\304\304\304\304\331    ",
    "                                                                              ",
    "        Press 'Y' or 'N' to select:--  Purge Deleted Records (Y/N)            ",
    "                                                                              ",
    "                    Press Esc to Abort or F10 to Continue.                    ",
};
const hlp_attr_run FILE_RECOVERY_RUNS[] = {
    {5, 5, 69, 75},  {6, 5, 69, 75},  {7, 5, 69, 75},  {8, 5, 69, 75},  {11, 22, 53, 31},
    {12, 22, 53, 31}, {13, 22, 53, 31}, {14, 22, 53, 31}, {15, 22, 53, 31}, {16, 22, 53, 31},
    {17, 22, 53, 31}, {18, 22, 53, 31}, {19, 22, 53, 31}, {18, 2, 8, 112},  {18, 11, 10, 31},
    {23, 27, 3, 75}, {23, 43, 3, 75},
};

const char* const CHOOSE_LINES[] = {
    " Select  one of the  choices  listed in ", " the choose box,  by either  moving the ",
    " highlight bar over the required choice ", " and  pressing enter,  or  pressing the ",
    " character  that  corresponds  to  the  ", " first letter of the required choice.   ",
};

const char* const BOX_CHARACTERS_LINES[] = {
    " Use the cursor left,  and right  arrow keys to highlight the box ",
    " character you desire, then press <Enter>.  Press <Esc> to abort. ",
};

#define HELP_WINDOW(title, column, row, width, lines, position)                                 \
    hlp_window_def {                                                                             \
        title, column, row, width, rows_of(lines), HELP_FILL, HELP_BORDER, HELP_SHADOW,          \
            SINGLE_BORDER, position, lines, nullptr, 0                                           \
    }

const hlp_window_def LIBRARY[HLP_WINDOW_COUNT] = {
    {"\264 Color Palette \303", 17, 7, 48, rows_of(CHART_LINES), 31, 30, HELP_SHADOW, SINGLE_BORDER, 0,
     CHART_LINES, CHART_RUNS, sizeof CHART_RUNS / sizeof CHART_RUNS[0]},
    HELP_WINDOW("\264 Color Palette \303", 12, 16, 58, PALETTE_LINES, 0),
    HELP_WINDOW("\264 Pick Character \303", 12, 17, 57, PICK_CHARACTER_LINES, 0),
    HELP_WINDOW("\264 Directory of Files \303", 6, 14, 71, DIRECTORY_LINES, 0),
    HELP_WINDOW("\264 Manual Commands \303", 4, 9, 73, MANUAL_COMMANDS_LINES, 0),
    {"\304 File Recovery \304", 2, 2, 78, rows_of(FILE_RECOVERY_LINES), 63, 62, HELP_SHADOW,
     SINGLE_BORDER, 0, FILE_RECOVERY_LINES, FILE_RECOVERY_RUNS,
     sizeof FILE_RECOVERY_RUNS / sizeof FILE_RECOVERY_RUNS[0]},
    HELP_WINDOW("\304 Choose Help \304", 20, 10, 40, CHOOSE_LINES, 1),
    HELP_WINDOW("\264 Box Characters \303", 9, 18, 66, BOX_CHARACTERS_LINES, 0),
};

// The utility programs hold four of them, all with the title centred.
const hlp_window_def UTILITY_PICK_CHARACTER =
    HELP_WINDOW("\264 Pick Character \303", 12, 17, 57, PICK_CHARACTER_LINES, 1);
const hlp_window_def UTILITY_DIRECTORY =
    HELP_WINDOW("\264 Directory of Files \303", 6, 14, 71, DIRECTORY_LINES_UTILITY, 1);
const hlp_window_def UTILITY_MANUAL_COMMANDS =
    HELP_WINDOW("\264 Manual Commands \303", 4, 9, 73, MANUAL_COMMANDS_LINES_UTILITY, 1);
#undef HELP_WINDOW

}  // namespace

const hlp_window_def* hlp_window_definition(hlp_window_id id, hlp_profile profile) {
    if (id < 0 || id >= HLP_WINDOW_COUNT) return nullptr;
    if (profile == HLP_PROFILE_LIBRARY) return &LIBRARY[id];
    switch (id) {
        case HLP_PICK_CHARACTER: return &UTILITY_PICK_CHARACTER;
        case HLP_DIRECTORY: return &UTILITY_DIRECTORY;
        case HLP_MANUAL_COMMANDS: return &UTILITY_MANUAL_COMMANDS;
        case HLP_CHOOSE: return &LIBRARY[HLP_CHOOSE];
        default: return nullptr;
    }
}
