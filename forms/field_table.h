// The fields of a data file: one descriptor per field, in editing order,
// and the table that lists them with the record length.
#pragma once

#include <cstdint>

enum : char {
    FLD_TYPE_CHARACTERS = 'C',  // any other letter behaves the same
    FLD_TYPE_NUMBER = 'N',      // the number as text, right-aligned, country decimal separator
    FLD_TYPE_MEMO = 'M',
};

struct fld_descriptor {
    char type;             // 'C', 'N', 'M'
    uint8_t access_level;  // lowest security level (0 to 9) that sees the field in summaries
    const char* picture;   // may hold repeat counts
    char* value;           // the field's place in the record buffer, NUL-ended
    const char* name;
};

struct fld_table {
    uint16_t record_length;
    uint16_t field_count;
    fld_descriptor* fields;
};
