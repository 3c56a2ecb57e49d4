// ZN, the menu program: the state it keeps for its whole run.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "menus/menu_file.h"

// Limits of ZN's texts.
constexpr size_t RUN_PATH_MAX = 79;       // paths: menu file, directories, program to run
constexpr size_t RUN_TAIL_MAX = 128;      // a B item's command tail
constexpr size_t RUN_DOS_TAIL_MAX = 79;   // a C, D or E item's tail
constexpr size_t RUN_RESTART_MAX = 255;   // the restart command
constexpr size_t RUN_ITEM_TEXT_MAX = 80;  // an item text kept on the chain

// Exit codes.
constexpr int RUN_EXIT_NORMAL = 0;
constexpr int RUN_EXIT_WAIT = 98;
constexpr int RUN_EXIT_NO_WAIT = 99;

// A menu file left through an R item, to be taken back when the operator
// quits the one it loaded.
struct run_chain_entry {
    std::string menu_file;     // up to 79 characters
    uint8_t menu = 0;          // the menu that was current
    std::string item_text;     // the item that was current, up to 80
    std::string directory;     // to change back to; empty = none
};

struct run_state {
    mnu_context menus;               // the loaded menu file; menus.path: its full path
    std::string menu_file;           // the menu file's full path
    std::string data_directory;      // handed to programs, shown in the footer
    std::string work_directory;      // where the chain file lies (ends in "\")
    std::string batch_file;          // "_" + station + "LOOP.BAT"
    std::string saved_directory;     // to return to after an item with its own
    uint8_t reselect_menu = 0;       // from "-AE"
    std::string reselect_text;
    std::deque<run_chain_entry> chain;  // newest first
    bool quit = false;
    bool status_redraw = true;
    int16_t saver_delay = 150;       // in force
    int16_t stored_saver_delay = 150;
    bool batch_written = false;      // this run wrote the station batch file
};

extern run_state run;

// The station name: ZNSTN's first three characters (fewer when shorter or
// unset).
std::string run_station_prefix();
