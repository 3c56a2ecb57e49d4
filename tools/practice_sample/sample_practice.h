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
};

// True when the directory holds one of the four data files.
bool sample_practice_present(const std::string& directory);

// The directory is reached as a DOS drive of its own (the engine names
// files in DOS form), so the caller's drive map is replaced. Returns false,
// with a line in error, when the directory is missing or already holds one
// of the data files (nothing is then written), or when the engine fails.
bool sample_make_practice(const std::string& directory, const sample_practice_options& options,
                          sample_practice_result* result, std::string* error);
