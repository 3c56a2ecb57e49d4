// DOS character devices: the printer ports, NUL and CON.
//
// A path names a device when its last component, without any extension and
// with letter case ignored, is PRN, LPT1, LPT2, LPT3, NUL or CON (a colon
// after the name is allowed): "prn", "C:\ACCT\LPT1.TXT" and "con:" are all
// devices, as on DOS. The file layer hands such names here instead of
// opening a file, so no file named CON or PRN is ever made.
//
// PRN is LPT1. Each port goes, by its setting QK_LPTn, to a file (appended
// to) or to a command started directly, without a shell, that reads the
// printed text on its standard input ("|lp" by default). NUL swallows
// everything. CON writes as a teletype into the screen cells.
//
// Writes loop until every byte is taken. A printer that takes nothing for
// QK_DEVICE_TIMEOUT seconds fails the write instead of hanging; a printer
// command that has ended gives a write error (SIGPIPE is ignored). The
// printer status (INT 17h) of each port is the setting QK_LPTn_STATUS,
// read on every call (platform/printer.h), and a port that is not ready
// fails its writes.
#pragma once

#include <cstddef>
#include <cstdint>

enum dos_device_id : uint8_t {
    DOS_DEVICE_NONE = 0,  // not a device: an ordinary file
    DOS_DEVICE_LPT1 = 1,  // also PRN
    DOS_DEVICE_LPT2 = 2,
    DOS_DEVICE_LPT3 = 3,
    DOS_DEVICE_NUL = 4,
    DOS_DEVICE_CON = 5,
};

// The device a DOS-form path names, DOS_DEVICE_NONE for a file.
dos_device_id dos_device_from_path(const char* path);

struct dos_device;

// Opens the device for writing; 0 or a DOS error code (a printer file that
// cannot be opened, a printer command that cannot be started).
uint16_t dos_device_open(dos_device_id id, dos_device** device);
// Writes count bytes; *done is what the device took. 0 when all was taken,
// else a DOS error code (*done then says how much went out before it).
uint16_t dos_device_write(dos_device* device, const void* buffer, uint32_t count, uint32_t* done);
// Closes the device; for a printer command, waits (at most the timeout) for
// it to end. A command that failed gives a DOS error code.
uint16_t dos_device_close(dos_device* device);


// The console writer CON uses; bios_console_write unless a test sets another.
extern void (*dos_device_console_writer)(const char* text, size_t length);
