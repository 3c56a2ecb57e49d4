// The hooks through which dos_read and dos_write apply the fault plan.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

// Counts a read; a DOS code when this read is to fail.
uint16_t dos_fault_before_read();
// Counts a write; a DOS code when it is to fail, else may lower *count (a
// short write, or 0 on a full disk).
uint16_t dos_fault_before_write(uint32_t* count);
// Ends the process when the plan says so.
void dos_fault_after_write();
// True while the plan's full disk holds (after dos_fault_before_write).
bool dos_fault_disk_full();
