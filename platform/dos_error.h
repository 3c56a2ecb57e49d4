// DOS error codes, as INT 21h returns them in AX with the carry flag set.
// Every platform service reports failure with one of these (0 is success);
// the table that turns errno into them is dos_error_from_errno.
#pragma once

#include <cstdint>

enum : uint16_t {
    DOS_OK = 0,
    DOS_EINVAL_FUNCTION = 1,  // invalid function (also: file sharing not loaded, for 5Ch)
    DOS_ENOFILE = 2,          // file not found
    DOS_ENOPATH = 3,          // path not found
    DOS_ETOOMANY = 4,         // too many open files
    DOS_EACCESS = 5,          // access denied (also a sharing conflict at open)
    DOS_EHANDLE = 6,          // invalid handle
    DOS_ENOMEM = 8,           // insufficient memory
    DOS_EBLOCK = 9,           // invalid memory block address
    DOS_EACCESS_CODE = 12,    // invalid access code
    DOS_EDATA = 13,           // invalid data
    DOS_EDRIVE = 15,          // invalid drive
    DOS_ECURDIR = 16,         // attempt to remove the current directory
    DOS_EDEVICE = 17,         // not same device
    DOS_ENOMORE = 18,         // no more files
    DOS_EWRITE_PROTECT = 19,  // write-protected disk
    DOS_ENOT_READY = 21,      // drive not ready
    DOS_EWRITE_FAULT = 29,    // write fault
    DOS_EREAD_FAULT = 30,     // read fault
    DOS_EGENERAL = 31,        // general failure
    DOS_ESHARE = 32,          // sharing violation
    DOS_ELOCK = 33,           // lock violation
    DOS_EDISK_FULL = 39,      // disk full
    DOS_EEXISTS = 80,         // file exists
};

// The DOS code for a Linux errno value; the one table every service uses.
uint16_t dos_error_from_errno(int err);
