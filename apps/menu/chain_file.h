// The chain file a station may find at start-up: the data and start
// directories, the operator and security level, and the menu files left
// through R items, for the station's next ZN. ZN reads it once and deletes
// it; no program of the suite writes it.
//
// Name: the work directory + "SAVCHAIN." + the station's first three
// characters. Layout, little-endian, texts length-prefixed in fields of
// their width:
//   0    80  data directory (up to 79 characters)
//   80   80  start directory (up to 79)
//   160   8  operator: its length byte and up to 7 characters
//   168   1  security level
//   169   1  more flag: 0 = no records follow
//   170 246  each record to the end of the file (only with the more flag,
//            then at least one): menu file (80), menu number (1), item text
//            (81, up to 80), directory (80), a 4-byte link not used
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/menu/program_state.h"

constexpr size_t CHAIN_FIXED_SIZE = 170;
constexpr size_t CHAIN_RECORD_SIZE = 246;

struct chain_file_contents {
    std::string data_directory;
    std::string start_directory;
    uint8_t operator_bytes[8] = {};  // bytes 0-7 of the block's operator field
    uint8_t level = 0;
    std::vector<run_chain_entry> entries;
};

// Decodes the bytes; false when they do not hold a whole chain file: cut
// inside the fixed part or a record, a more flag with no record, or a text
// longer than its field.
bool chain_decode(const std::vector<uint8_t>& bytes, chain_file_contents* out);

// The chain file's DOS name for this station.
std::string run_chain_file_name();

// Reads the station's chain file, if any, into the run state and the
// shared block, and deletes it. A chain file that is not the user's own or
// that others may write is left alone and not read; one that does not
// hold together is deleted unread; either is said in an alert. The level
// taken is at most 9.
void run_read_chain_file();
