// Making a change of names durable, as a program that swaps a whole set of
// files needs: a second name for a file (so an old file can be kept while
// a new one takes its name) and the directory's own entries written to
// disk (a rename is durable only once its directory is).
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

// Gives the file `from` (DOS-form path) the second name `to` on the same
// drive; `to` must not exist (DOS_EEXISTS). DOS_ENOFILE when from does not
// exist, DOS_EDEVICE across drives.
uint16_t dos_link_file(const char* from, const char* to);

// Writes the entries of the directory that holds the file `path` (the file
// itself need not exist) to disk.
uint16_t dos_sync_directory(const char* path);
