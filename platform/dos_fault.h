// Fault injection for the file services, so that tests can reach the
// failure paths of the programs: the k-th read or write (counted over every
// dos_read and dos_write on a file handle, from 1) fails with a DOS code, a
// write comes back short, the disk is full from the k-th write on, or the
// process is killed (SIGKILL, as a power cut at a station) right after the
// k-th write. A value of 0 disables an item.
//
// QK_FAULTS sets a plan for a whole process (a child a test starts):
// comma-separated items "read=K:CODE", "write=K:CODE", "short=K:BYTES",
// "full=K", "kill=K"; e.g. QK_FAULTS=write=3:29,kill=7.
#pragma once

#include <cstdint>

struct dos_fault_plan {
    uint32_t read_fail_at = 0;    // the k-th read fails ...
    uint16_t read_fail_code = 0;  // ... with this DOS code
    uint32_t write_fail_at = 0;   // the k-th write fails ...
    uint16_t write_fail_code = 0; // ... with this DOS code
    uint32_t short_write_at = 0;  // the k-th write writes only ...
    uint32_t short_write_bytes = 0; // ... this many bytes (and reports them)
    uint32_t disk_full_at = 0;    // from the k-th write on nothing is written (DOS: done 0, no error)
    uint32_t kill_after_write = 0; // the process dies right after the k-th write
};

// Replaces the plan (null clears it) and restarts the counts.
void dos_fault_set(const dos_fault_plan* plan);
// Reads and writes counted since the plan was set.
uint32_t dos_fault_reads();
uint32_t dos_fault_writes();

// Parses the QK_FAULTS form; false (plan untouched) when it is malformed.
bool dos_fault_parse(const char* text, dos_fault_plan* plan);
