// Settings blocks: a few values a program keeps from one run to the next,
// each behind a marker (the byte 94h, seven characters and a NUL), laid out
// byte for byte as below. A program finds its block by the marker with a
// backwards scan over the bytes that hold it (exe_find_marker); where the
// bytes are kept is told in forms/settings_file.h.
#pragma once

#include <cstddef>
#include <cstdint>

// The scan reads windows of this many bytes, from the end towards the start.
constexpr size_t EXE_SCAN_WINDOW = 256;
constexpr size_t EXE_MARKER_SIZE = 9;  // marker text and its NUL

// The data-entry program's settings block: marker, layout count, saver delay.
constexpr char EXE_SETTINGS_MARKER[EXE_MARKER_SIZE] = "\224QKPSKL_";
constexpr size_t EXE_SETTINGS_SIZE = 12;
// The master-password block: marker and a NUL-ended scrambled password.
constexpr char EXE_PASSWORD_MARKER[EXE_MARKER_SIZE] = "\224QKPSWD_";
constexpr size_t EXE_PASSWORD_SIZE = 18;
constexpr size_t EXE_PASSWORD_MAX = 8;

// Values the program ships with.
constexpr uint8_t EXE_DEFAULT_LAYOUT_COUNT = 0;
constexpr int16_t EXE_DEFAULT_SAVER_DELAY = 150;

// The settings block's values.
struct exe_settings {
    uint8_t layout_count;  // 0..3 layout steps the data-entry program applies
    int16_t saver_delay;   // seconds; 0 = saver off
};

// The program's settings block, holding the shipped values until the
// program loads its stored ones.
extern exe_settings exe_settings_block;

// The 12 bytes of a settings block / the 18 of a password block, marker
// first, numbers little-endian.
void exe_encode_settings(const exe_settings& settings, uint8_t out[EXE_SETTINGS_SIZE]);
// Reads a block's values; false (and nothing changed) when the bytes do not
// begin with the settings marker.
bool exe_decode_settings(const uint8_t in[EXE_SETTINGS_SIZE], exe_settings* settings);

// password: at most EXE_PASSWORD_MAX characters (already scrambled), cut.
void exe_encode_password(const char* password, uint8_t out[EXE_PASSWORD_SIZE]);
// out: EXE_PASSWORD_MAX + 1 bytes; false when the marker is wrong.
bool exe_decode_password(const uint8_t in[EXE_PASSWORD_SIZE], char* out);

// The backwards marker scan. Windows of EXE_SCAN_WINDOW bytes are read from
// the end of data towards its start, each the marker length + 2 bytes
// overlapping the one after it, so a marker cut by a window boundary is
// found in the next window. Within a window a match counter runs forward:
// a byte equal to the marker's next character raises it, any other byte
// sets it back to 0 (and is not tried as the start of a new match).
// Returns the offset of the marker's first byte, or -1 when it is not
// found (or the marker is shorter than 2 characters).
int64_t exe_find_marker(const uint8_t* data, size_t size, const char* marker);
