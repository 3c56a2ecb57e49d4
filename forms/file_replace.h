// Rewriting a file whole, so that a failure or a kill part-way never
// leaves it cut: the new bytes go to a scratch file beside it (the name
// with the extension ".$$$"), made new, never through a link or another's
// file, with the old file's group and mode before a byte is written; the
// scratch file is committed and renamed over the old one while still held.
// A failure removes the scratch file and leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr char FILE_SCRATCH_EXTENSION[] = ".$$$";
constexpr int FILE_BUSY_WAIT_MS = 2000;  // another station rewriting the same file

// path with its extension (if any) replaced by extension.
std::string file_with_extension(const char* path, const char* extension);

// Writes the n bytes as the new file at path (DOS form). The new file
// takes the old one's group and mode, masked to widest_mode; a file that
// will hold a secret is made owner and group read-write only while still
// empty. A scratch file that another station holds is waited for up to
// FILE_BUSY_WAIT_MS; one that nobody holds was left by a rewrite that
// never ended and is replaced. Returns 0 or the DOS error.
uint16_t file_replace_bytes(const char* path, const void* bytes, size_t n, uint16_t widest_mode, bool secret);
