// The file-set definitions used by the reports, the recovery programs and
// the checker: each table fills its own record buffer exactly, and key
// texts are built from the buffer, bounded by each field.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "apps/filesets/practice_set.h"

namespace {

TEST(PracticeSet, EachTableFillsItsRecordBuffer) {
    rpt_field_setup();
    const int lengths[] = {0, RPT_PATIENT_LENGTH, RPT_PAYMENT_LENGTH, RPT_FAMILY_LENGTH, RPT_DOCTOR_LENGTH};
    const int counts[] = {0, RPT_PATIENT_FIELDS, RPT_PAYMENT_FIELDS, RPT_FAMILY_FIELDS, RPT_DOCTOR_FIELDS};
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        SCOPED_TRACE(f);
        const fld_table& table = rpt_field_tables[f];
        ASSERT_EQ(table.field_count, counts[f]);
        EXPECT_EQ(rpt_record_lengths[f], lengths[f]);
        // The fields stand one after the other from the status word to the
        // record's end, inside the file's own buffer.
        int offset = 4;
        for (int n = 0; n < table.field_count; ++n) {
            EXPECT_EQ(reinterpret_cast<uint8_t*>(table.fields[n].value), rpt_records[f] + offset);
            EXPECT_EQ(rpt_field_offset(f, table.fields[n].name), offset);
            offset += rpt_field_bytes(table.fields[n]);
        }
        EXPECT_EQ(offset, lengths[f]);
    }
    EXPECT_EQ(rpt_records[0], nullptr);
}

TEST(PracticeSet, KeyTextsComeFromTheBufferAndStopAtEachField) {
    rpt_field_setup();
    rpt_clear_record(RPT_PAYMENT);
    std::memcpy(rpt_field_value(RPT_PAYMENT, "PATK1"), "JONES", 5);
    std::memcpy(rpt_field_value(RPT_PAYMENT, "PAYMENT_DATE"), "02282027", 8);
    char key[RPT_KEY_BUFFER];
    EXPECT_EQ(std::string(rpt_index_key_text(key, RPT_PAYMENT, 1)), "JONES" + std::string(27, ' ') + "02282027");
    // The same field read from another copy of the layout.
    uint8_t copy[RPT_PAYMENT_LENGTH];
    std::memcpy(copy, rpt_records[RPT_PAYMENT], sizeof copy);
    EXPECT_EQ(rpt_field_in(RPT_PAYMENT, "PAYMENT_DATE", copy), reinterpret_cast<char*>(copy + 115));
    // Text set into fields: characters left, numbers right, cut to the places.
    EXPECT_TRUE(rpt_set_field_text(RPT_PAYMENT, "PAYMENT_AMOUNT", "12.50"));
    EXPECT_STREQ(rpt_field_value(RPT_PAYMENT, "PAYMENT_AMOUNT"), "    12.50");
    EXPECT_TRUE(rpt_set_field_text(RPT_PAYMENT, "CHECK_NUM", "12345678"));
    EXPECT_STREQ(rpt_field_value(RPT_PAYMENT, "CHECK_NUM"), "123456");
    EXPECT_FALSE(rpt_set_field_text(RPT_PATIENT, "NOTES", "x"));
    EXPECT_FALSE(rpt_set_field_text(RPT_PATIENT, "NO_SUCH", "x"));
    // A damaged record with no NUL anywhere: every field ends with itself.
    std::memset(rpt_records[RPT_FAMILY], 'Q', RPT_FAMILY_LENGTH);
    EXPECT_EQ(std::string(rpt_key_text(key, RPT_FAMILY, 1)), std::string(20, 'Q'));
    EXPECT_EQ(std::string(rpt_key_text(key, RPT_FAMILY, 2)), "");
}

}  // namespace
