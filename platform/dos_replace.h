// Replacing a file by another in one step, as a program swaps a freshly
// written copy of a small file (its settings file) in for the old one.
// DOS's rename (56h) never replaces a file; this does, atomically, so a
// reader sees either the old file or the new one, never a part or neither.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

// Renames the file from (DOS-form path) to to, replacing to when it
// exists. Both must be on one drive (else DOS_EDEVICE); DOS_ENOFILE when
// from does not exist, DOS_EACCESS when to is a directory.
uint16_t dos_replace_file(const char* from, const char* to);
