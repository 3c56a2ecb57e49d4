// ZN's settings file (ZN.CFG beside the program): the settings block with
// the screen-saver delay and the password block with the master password.
//
// Settings block (11 bytes): 8, 94h "ZN.EXE_", the delay in seconds (uint16).
// Password block (18 bytes): 8, 94h "QKPSWD_", 8, the master password
// scrambled at level 9 (8 bytes).
//
// The password block is the utility runtime's (utilrt/forms/settings_writer.h).
// The file holds a scrambled password, so whatever writes it makes it
// readable and writable by owner and group only before anything is in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t ZN_SETTINGS_SIZE = 11;
constexpr uint8_t ZN_SETTINGS_MARKER[9] = {8, 0x94, 'Z', 'N', '.', 'E', 'X', 'E', '_'};
constexpr uint16_t ZN_DEFAULT_SAVER_DELAY = 150;

// The settings file of ZN's own program file (DOS form).
std::string zn_settings_file();

// The stored delay; ZN_DEFAULT_SAVER_DELAY when there is no block.
uint16_t zn_load_saver_delay(const std::string& settings_file);
// Stores the delay; 0 or the DOS error (which has been shown through
// exe_report_hook).
uint16_t zn_store_saver_delay(const std::string& settings_file, uint16_t delay);

// The master password as stored (8 scrambled bytes); false when the file
// holds no password block.
bool zn_load_master_password(const std::string& settings_file, uint8_t scrambled[8]);

// Stores a plain password (upper-cased, blank-padded to 8, scrambled at
// level 9) as the password block, with the runtime's password block
// writer: what the master-password setting command writes. 0 or the DOS
// error (shown through exe_report_hook when one is set).
uint16_t zn_store_master_password(const std::string& settings_file, const char* plain);
