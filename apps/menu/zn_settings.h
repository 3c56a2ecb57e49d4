// ZN's settings file (ZN.CFG beside the program): the settings block with
// the screen-saver delay and the password block with the master password.
//
// Settings block (11 bytes): 8, 94h "ZN.EXE_", the delay in seconds (uint16).
// Password block (18 bytes): 8, 94h "QKPSWD_", 8, the master password
// scrambled at level 9 (8 bytes).
//
// The file holds a scrambled password, so it is made readable and writable
// by its owner only while it is written and by owner and group afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t ZN_SETTINGS_SIZE = 11;
constexpr size_t ZN_PASSWORD_BLOCK_SIZE = 18;
constexpr uint8_t ZN_SETTINGS_MARKER[9] = {8, 0x94, 'Z', 'N', '.', 'E', 'X', 'E', '_'};
constexpr uint8_t ZN_PASSWORD_MARKER[9] = {8, 0x94, 'Q', 'K', 'P', 'S', 'W', 'D', '_'};
constexpr uint16_t ZN_DEFAULT_SAVER_DELAY = 150;

// The settings file of ZN's own program file (DOS form).
std::string zn_settings_file();

// The stored delay; ZN_DEFAULT_SAVER_DELAY when there is no block.
uint16_t zn_load_saver_delay(const std::string& settings_file);
// Stores the delay; 0 or the DOS error (which has been shown in an alert).
uint16_t zn_store_saver_delay(const std::string& settings_file, uint16_t delay);

// The master password as stored (8 scrambled bytes); false when the file
// holds no password block.
bool zn_load_master_password(const std::string& settings_file, uint8_t scrambled[8]);

// The password block writer: stores the 8 scrambled bytes as the password
// block. 0 or the DOS error, not shown here. Stands in for the utility
// runtime's password block writer until it has one.
uint16_t zn_store_password_block(const std::string& settings_file, const uint8_t scrambled[8]);

// The same for a plain password (upper-cased, blank-padded to 8, scrambled
// at level 9): what the master-password setting command writes.
uint16_t zn_store_master_password(const std::string& settings_file, const char* plain);
