// DOS-form paths on Linux: the drive map, the current drive and the current
// directory of each drive (INT 21h functions 0Eh, 19h, 3Bh, 47h), and the
// resolution of a DOS path to the Linux file it names.
//
// A path is "C:\ACCT\KINREC1.DAT": an optional drive letter and colon, then
// components separated by backslashes ("/" is accepted too). Each drive
// letter is mapped to a Linux directory (QK_DRIVES; by default C: is "/").
// Each component is matched exactly first, then without regard to case, so
// the upper-cased names the programs type find the files as they are
// stored; a name that matches nothing is used as written (a file about to
// be created). "." and ".." work as on DOS and never climb above the root
// of the drive. A path text longer than DOS_PATH_MAX - 1 characters is
// refused, never cut.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_error.h"

// Size of a path buffer: 79 characters and the NUL.
constexpr int DOS_PATH_MAX = 80;

// Re-reads the drive map from map_text ("C=/;D=/srv/acct"; null reads
// QK_DRIVES, unset gives "C=/") and sets the current drive and directory
// from the Linux working directory: the drive whose directory holds it
// (the deepest one when several do), else the first mapped drive at its
// root. Runs by itself at the first use of any service; tests call it to
// set a map of their own.
void dos_path_reset(const char* map_text);

// The Linux directory of drive 1 (A) .. 26 (Z), or null when it is unmapped.
const char* dos_drive_root(int drive);

// 19h: the current drive, 0 = A.
int dos_current_drive();
// 0Eh: makes drive 0 = A current; DOS_EDRIVE when it is not mapped.
uint16_t dos_select_drive(int drive);

// 47h: the current directory of drive (0 = current, 1 = A, ...) without
// drive and leading backslash ("ACCT\DATA"; empty at the root). DOS_EDRIVE
// for an unmapped drive; DOS_ENOPATH when it does not fit dst_size.
uint16_t dos_current_dir(int drive, char* dst, int dst_size);
// 3Bh: changes the current directory of the path's drive (the current
// drive when none is given). The current drive's directory is also made the
// process's working directory, so programs started from here start there.
uint16_t dos_change_dir(const char* path);

// 39h and 3Ah.
uint16_t dos_make_dir(const char* path);
uint16_t dos_remove_dir(const char* path);

// The Linux path of a DOS path. DOS_EDRIVE for an unmapped drive,
// DOS_ENOPATH when the text is too long or a directory on the way does not
// exist; the last component need not exist.
uint16_t dos_path_to_linux(const char* path, std::string* linux_path);

// The full DOS form of a path: drive, colon, backslash and the components
// as they are stored on disk where they exist (as written where they do
// not), "." and ".." applied. DOS_ENOPATH when it does not fit dst_size.
uint16_t dos_path_full(const char* path, char* dst, int dst_size);
