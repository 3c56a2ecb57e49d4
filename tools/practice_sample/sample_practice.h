// Writes a consistent sample practice into a directory: doctors (DR1),
// family members (KINREC1), services that refer to both (PATIEN1, with
// NOTES memo chains for some) and payments linked to their service by
// PATK1 (PATIEN2), every index of the four sets beside them.
//
// The same seed and sizes give the same files, byte for byte. Amounts are
// chosen so that every report of the suite selects something: services
// overpaid to the patient, services still owed after various ages, every
// count of insurers that paid, amounts towards deductibles.
#pragma once

#include <cstdint>
#include <string>

struct sample_practice_options {
    uint32_t seed = 1;
    int32_t services = 40;       // PATIEN1 records
    int payments_per_service = 2;  // PATIEN2 records per service (0 to 9)
    int32_t family_members = 0;  // 0: eight, or one for every 25 services
    int32_t doctors = 0;         // 0: six, or one for every 200 services
    // The day the ages are counted to, as a day number; 0: today (the
    // clock, so QK_NOW sets it).
    int32_t as_of = 0;
    bool notes = true;           // a NOTES memo for every third service
};

// Counts of what was written.
struct sample_practice_result {
    int32_t doctors = 0;
    int32_t family_members = 0;
    int32_t services = 0;
    int32_t payments = 0;
    int32_t notes = 0;
    int32_t memo_blocks = 0;  // PATIEN1 records that hold the notes' text
};

// True when the Linux directory holds one of the four data files.
bool sample_practice_present(const std::string& directory);

// Writes the practice into a directory named as the engine names files, a
// DOS path through the caller's drive map (D:\DATA, D:\), which is
// left as it is. The engine is written to in exclusive mode meanwhile (its
// page cache then grows, which makes a large practice fast; the files are
// the same either way), and the caller's mode is put back after. Returns
// false, with a line in error, when the directory is missing or already
// holds one of the data files (nothing is then written), or when the
// engine fails.
bool sample_write_practice(const std::string& dos_directory, const sample_practice_options& options,
                           sample_practice_result* result, std::string* error);

// The same for a Linux directory (relative ones from the working
// directory): written through the drive that holds it in the caller's map;
// when none does (or the names would be too long that way), through a
// drive letter of its own added for the call, after which the caller's map
// is read in again (the current drive and directories then start afresh
// from the working directory).
bool sample_make_practice(const std::string& directory, const sample_practice_options& options,
                          sample_practice_result* result, std::string* error);
