// DOS file handles: the services of INT 21h functions 3Ch to 46h, 56h, 5Ch
// and 68h over Linux descriptors. Paths are DOS-form ("C:\ACCT\KINREC1.DAT")
// and go through the drive map (dos_path.h). Handles are small numbers in a
// 255-entry table of our own, as after the handle table is enlarged; 0 to 4
// are the standard devices. Every call returns 0 or a DOS error code.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

// Open mode byte of function 3Dh: access in bits 0-2, sharing in bits 4-6.
enum : uint8_t {
    DOS_ACCESS_READ = 0x00,
    DOS_ACCESS_WRITE = 0x01,
    DOS_ACCESS_READ_WRITE = 0x02,
    DOS_SHARE_COMPAT = 0x00,
    DOS_SHARE_DENY_ALL = 0x10,
    DOS_SHARE_DENY_WRITE = 0x20,
    DOS_SHARE_DENY_READ = 0x30,
    DOS_SHARE_DENY_NONE = 0x40,
};

enum dos_seek_origin : uint8_t { DOS_SEEK_SET = 0, DOS_SEEK_CUR = 1, DOS_SEEK_END = 2 };

// Highest handle number of the enlarged table.
constexpr int16_t DOS_MAX_HANDLES = 255;

// 3Ch: creates (or truncates) the file, open read/write in compatibility mode.
// A new file is made with O_EXCL and mode 0660 (0440 read-only) less the
// umask: the owner and the practice's group, never others. A symbolic link
// at the name is never followed (DOS_EACCESS); an existing file keeps its
// mode and is cut only once the share check passed.
uint16_t dos_create(const char* path, uint16_t attributes, int16_t* handle);
// 5Bh: as dos_create, but only a new file: DOS_EEXISTS when the name is
// taken (by a file, a directory or a link). For scratch files.
uint16_t dos_create_new(const char* path, uint16_t attributes, int16_t* handle);
// Gives the file of handle the group and permission bits of the regular
// file at model (a file about to be replaced by it), no wider than widest
// (Linux permission bits, e.g. 0660). Nothing when model is not there;
// DOS_EACCESS when a link stands at model (it is never replaced).
uint16_t dos_copy_permissions(int16_t handle, const char* model, uint16_t widest);
// 3Dh: opens an existing file with the open mode byte above.
uint16_t dos_open(const char* path, uint8_t mode, int16_t* handle);
// 3Eh
uint16_t dos_close(int16_t handle);
// 3Fh: reads up to count bytes; *done is what was read (0 at end of file).
uint16_t dos_read(int16_t handle, void* buffer, uint32_t count, uint32_t* done);
// 40h: writes count bytes; *done is what was written. A count of 0 sets the
// file's length to the current position, as on DOS.
uint16_t dos_write(int16_t handle, const void* buffer, uint32_t count, uint32_t* done);
// 42h, with 64-bit offsets.
uint16_t dos_seek(int16_t handle, int64_t offset, dos_seek_origin origin, int64_t* position);
// 45h: a new handle for the same open file.
uint16_t dos_dup(int16_t handle, int16_t* copy);
// 46h: makes target name the same open file as handle (closing target first).
uint16_t dos_force_dup(int16_t handle, int16_t target);
// 5Ch: locks (unlock false) or unlocks a region. A region another handle
// holds gives DOS_ELOCK; a second lock of a region this handle holds is
// refused, and an unlock must name a held region exactly. Locks are
// mandatory: a read or write that touches another handle's locked region
// fails with DOS_ELOCK.
uint16_t dos_lock(int16_t handle, int64_t offset, int64_t length, bool unlock);
// Not of DOS: the caller's word that no handle, of any station, ever locks
// bytes from..to-1 of the handle's open file (a file of the program's own
// whose locks all lie elsewhere); reads and writes that stay inside them
// skip the lock probe. Holds for every handle of the open file.
uint16_t dos_unlocked_range(int16_t handle, int64_t from, int64_t to);
// 68h: commits the file to disk (fsync).
uint16_t dos_commit(int16_t handle);
// 41h
uint16_t dos_delete(const char* path);
// 56h
uint16_t dos_rename(const char* from, const char* to);
