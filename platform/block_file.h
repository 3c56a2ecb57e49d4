// Storage of the shared global-variable block that the outer loop hands to
// each program: one private memory-mapped file per block.
//
// Files live in a session directory of the user's own,
// $XDG_RUNTIME_DIR/qkgv, used only when XDG_RUNTIME_DIR is the user's own
// with no access for others and the directory is a real one owned by the
// user with no access for others (made with mode 0700). Without such a
// runtime directory each block gets a private directory of its own in the
// temporary directory ($TMPDIR, else /tmp), "qkgv-<uid>-<value in hex>",
// made with mode 0700 under a name no one can take first (a value whose
// name is taken is never used: another is drawn), checked for owner and
// mode and found again from the value; it goes with its block.
//
// A block file is named by a 32-bit value whose eight nibbles are 0-9
// ("gv-12345678"), created with O_EXCL and mode 0600, and holds
// BLOCK_FILE_SIZE bytes: the 539-byte block at 0, then an area of the outer
// loop's own at BLOCK_LOOP_AREA. Attaching checks the directory, the file's
// owner, mode and size and the block's signature; a file that fails any
// check counts as no block.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_error.h"

constexpr uint32_t BLOCK_SIZE = 539;          // the global-variable block
constexpr uint32_t BLOCK_LOOP_AREA = 539;     // the outer loop's own area ...
constexpr uint32_t BLOCK_FILE_SIZE = 4096;    // ... up to the end of the file

// The session directory under XDG_RUNTIME_DIR (made when make is true);
// false when there is no private runtime directory, or it fails the checks.
bool block_file_session_dir(bool make, std::string* dir);

// Creates a new block file with a fresh value, zero-filled but for the
// signature "TOLMARIN" (NUL-ended) and the size 539 at offset 9, and maps
// it. DOS_EACCESS when the session directory is unusable.
uint16_t block_file_create(uint32_t* value, uint8_t** block);
// Maps the block file of value; null when there is none that passes the
// checks. A mapping lasts for the rest of the run.
uint8_t* block_file_attach(uint32_t value);
// Deletes the block file of value (the mapping, if any, stays usable).
uint16_t block_file_remove(uint32_t value);
// The Linux file name of value's block file (no checks).
std::string block_file_name(uint32_t value);

// True when the 9 bytes hold "TOLMARIN" NUL-ended or length-prefixed.
bool block_has_signature(const uint8_t* block);
