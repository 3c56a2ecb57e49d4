// Where a program keeps its settings blocks: a settings file beside the
// program, named after it with the extension ".CFG" (KINREC.CFG beside
// KINREC). A running program cannot rewrite its own program file, and a
// program file its users may write would be a hole, so the blocks that DOS
// programs kept inside their executable live here instead, byte for byte
// as laid out in forms/settings_block.h, marker included, one after the
// other. A block is found by the backwards marker scan; a missing file or
// a missing block means the values the program ships with.
//
// A store reads the file, puts the block over its old copy (or after the
// last block when there is none), writes the whole file under a scratch
// name, made new (never through a link or another's file), and renames it
// over the old one, so the file is always whole. A store that fails is
// reported through exe_report_hook, never silent.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char EXE_SETTINGS_EXTENSION[] = ".CFG";
#include "forms/file_replace.h"

constexpr const char* EXE_SCRATCH_EXTENSION = FILE_SCRATCH_EXTENSION;
constexpr size_t EXE_SETTINGS_FILE_MAX = 65536;  // a longer file is refused
constexpr int EXE_BUSY_WAIT_MS = FILE_BUSY_WAIT_MS;  // another station storing
constexpr size_t EXE_SETTINGS_PATH_MAX = 80;
// A settings file may hold the master password: it is never readable or
// writable beyond its owner and group, and a store keeps the old file's
// group and mode within that.
constexpr uint16_t EXE_SETTINGS_MODE_MAX = 0660;
constexpr char EXE_STORE_FAILED_TEXT[] = "Settings Not Saved In ";
constexpr size_t EXE_REPORT_WIDTH = 76;          // characters of the alert

// The settings file of a program path (DOS form): its directory and name
// with EXE_SETTINGS_EXTENSION. out: size bytes.
void exe_settings_path(char* out, size_t size, const char* program_path);

// Copies the block whose marker begins block (n bytes, marker included)
// from the settings file at path into block. Returns 0 when it was found;
// DOS_ENOFILE when the file or the block is not there (block unchanged:
// the shipped values stay), or the DOS error that stopped the read.
uint16_t exe_load_block_from(const char* path, uint8_t* block, size_t n);
// Stores the n bytes of block (marker first) into the settings file at
// path, made when missing. Returns 0 or the DOS error (file untouched);
// does not report.
uint16_t exe_store_block_to(const char* path, const uint8_t* block, size_t n);

// The same for blocks whose marker stands offset bytes into the block (a
// block that begins with the marker's length byte: offset 1): the marker is
// the marker_length bytes there, and the block is read from / written at
// offset bytes before the marker found in the file. A marker found closer
// to the file's start than offset is no block (DOS_EDATA on a store).
uint16_t exe_load_block_marked(const char* path, uint8_t* block, size_t n, size_t offset, size_t marker_length);
uint16_t exe_store_block_marked(const char* path, const uint8_t* block, size_t n, size_t offset,
                                size_t marker_length);
// The same for a block that holds a secret (a scrambled password): the new
// file is made owner and group read-write only before anything is written
// to it.
uint16_t exe_store_secret_block_marked(const char* path, const uint8_t* block, size_t n, size_t offset,
                                       size_t marker_length);

// The same for the running program's own settings file. exe_store_block
// reports a failure through exe_report_hook before returning it.
uint16_t exe_load_block(uint8_t* block, size_t n);
uint16_t exe_store_block(const uint8_t* block, size_t n);

// Shows a failed store (DOS error code, settings file): by default an
// alert "Settings Not Saved In <file> - DOS Error No. ..", until a key.
extern void (*exe_report_hook)(uint16_t error, const char* path);

// The running program's settings block (forms/settings_block.h):
// exe_settings_block loaded from / stored into its settings file. How the
// data-entry program uses it:
//   exe_load_settings();                       // at start; missing: shipped values
//   ssv_delay = exe_settings_block.saver_delay;
//   ... apply exe_settings_block.layout_count layout steps ...
//   at the end, when the layout count or ssv_delay changed:
//   exe_settings_block.saver_delay = ssv_delay;
//   exe_store_settings();                      // a failure has been shown
// exe_load_settings returns 0, DOS_ENOFILE (no file or no block: the
// shipped values stay) or the DOS error of the read; exe_store_settings 0
// or the DOS error, already reported through exe_report_hook.
uint16_t exe_load_settings();
uint16_t exe_store_settings();
