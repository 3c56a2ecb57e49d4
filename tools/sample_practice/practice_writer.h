// A made-up practice, the same for the same seed and size: doctors (DR1),
// family members (KINREC1), services (PATIEN1, some with NOTES memo
// chains) and payments (PATIEN2), every record with its key in every index.
// Written through the engine in exclusive mode into a data directory.
#pragma once

#include <cstdint>
#include <string>

struct sp_options {
    uint32_t seed = 1;
    int32_t services = 100;  // PATIEN1 records
    int notes_per_100 = 25;  // services that carry notes, per hundred
};

struct sp_counts {
    int32_t doctors = 0, members = 0, services = 0, payments = 0, memo_blocks = 0;
};

// Writes the four files and their indexes into the directory (a DOS path),
// replacing any there; false, with the reason in error, when a file could
// not be made. The field tables are set up on the way (rpt_field_setup);
// no other index may be open meanwhile (the page cache is widened for the
// writing and put back after).
bool sp_write_practice(const char* directory, const sp_options& options, sp_counts* counts, std::string* error);

// The PATK1 text of a service: 12 characters of the doctor's name, 12 of
// the first name and the 8 digits of the service date.
std::string sp_patk1(const std::string& doctor, const std::string& first_name, const std::string& date);
