// The record layouts, names and keys of the report file set, and its
// opening and closing.
#include <cstring>

#include "platform/dos_file.h"
#include "tests/apps/reports/report_fixture.h"

namespace {

// One expected field position. The offset counts from the start of the record, so a first field
// stands at 4, behind the status word. The bytes are the stored width with the closing NUL:
// DOC_NAME holds 30 characters in 31 bytes, and 4 + 31 = 35 is where DR_SERVICE_DATE begins. The
// memo field is 4 plain bytes without a NUL.
struct layout_case {
    int file;
    const char* name;
    char type;
    int offset;
    int bytes;
};

// The first, last and every differently sized field of each file, and the
// neighbours of the memo field.
const layout_case layout_cases[] = {
    {RPT_PATIENT, "DOC_NAME", 'C', 4, 31},
    {RPT_PATIENT, "DR_SERVICE_DATE", 'C', 35, 9},
    {RPT_PATIENT, "LAST_BILL_DATE", 'C', 65, 9},
    {RPT_PATIENT, "NOTES", 'M', 74, 4},
    {RPT_PATIENT, "PAID_PROV_AMT1", 'N', 78, 10},
    {RPT_PATIENT, "PATK1", 'C', 169, 33},
    {RPT_PATIENT, "RECD_INS", 'N', 239, 2},
    {RPT_PATIENT, "SUB_INS", 'N', 278, 2},
    {RPT_PATIENT, "SVC_AGE", 'N', 280, 7},
    {RPT_PATIENT, "SVC_DESC", 'C', 297, 16},
    {RPT_PATIENT, "YOU_AMT_DUE", 'N', 353, 10},
    {RPT_PAYMENT, "CHECK_NUM", 'C', 4, 7},
    {RPT_PAYMENT, "PATK1", 'C', 72, 33},
    {RPT_PAYMENT, "PAYMENT_DATE", 'C', 115, 9},
    {RPT_PAYMENT, "PAYMENT_FULL_AMT", 'N', 145, 10},
    {RPT_FAMILY, "BIRTH_DATE", 'C', 4, 7},
    {RPT_FAMILY, "FIRST_NAME", 'C', 11, 21},
    {RPT_DOCTOR, "DR_PHONE", 'C', 159, 13},
    {RPT_DOCTOR, "DR_STATE", 'C', 172, 3},
    {RPT_DOCTOR, "DR_ZIP", 'C', 175, 10},
};

}  // namespace

TEST_F(ReportTest, FieldTablesLayTheRecordsOutAsStored) {
    // Files count from 1, so entry 0 is a filler in both arrays. Each length is the last field's
    // offset plus its bytes: 353 + 10 = 363 for RPT_PATIENT, 175 + 10 = 185 for RPT_DOCTOR.
    const int lengths[] = {0, 363, 155, 32, 185};
    const int counts[] = {0, 31, 9, 2, 8};
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        EXPECT_EQ(rpt_record_lengths[f], lengths[f]) << f;
        EXPECT_EQ(rpt_field_tables[f].record_length, lengths[f]) << f;
        EXPECT_EQ(rpt_field_tables[f].field_count, counts[f]) << f;
        // Fields follow each other without a gap from behind the status
        // word to the record's end, in alphabetical order of their names.
        int offset = 4;
        const fld_table& table = rpt_field_tables[f];
        for (int n = 0; n < table.field_count; ++n) {
            // The offset is summed up here apart from the code under test, so one wrong width
            // shows at the field that follows it.
            EXPECT_EQ(rpt_field_offset(f, table.fields[n].name), offset) << table.fields[n].name;
            EXPECT_EQ(table.fields[n].access_level, 0);
            offset += rpt_field_bytes(table.fields[n]);
        }
        // The loop compares where fields start; this catches a wrong width in the last field,
        // which has no follower.
        EXPECT_EQ(offset, lengths[f]) << f;
    }
    for (const layout_case& c : layout_cases) {
        SCOPED_TRACE(c.name);
        // A name that is not in the table would pass the loop below without a check, but it fails
        // here, since its offset comes back as -1.
        EXPECT_EQ(rpt_field_offset(c.file, c.name), c.offset);
        const fld_table& table = rpt_field_tables[c.file];
        for (int n = 0; n < table.field_count; ++n) {
            if (std::strcmp(table.fields[n].name, c.name) != 0) continue;
            EXPECT_EQ(table.fields[n].type, c.type);
            EXPECT_EQ(rpt_field_bytes(table.fields[n]), c.bytes);
        }
    }
    // Both names exist in other files. The lookup stays within the file it is given and answers -1
    // for an offset and a null pointer for a value.
    EXPECT_EQ(rpt_field_offset(RPT_PAYMENT, "NOTES"), -1);
    EXPECT_EQ(rpt_field_value(RPT_DOCTOR, "PATK1"), nullptr);
}

TEST_F(ReportTest, ClearedRecordHoldsBlanksZerosAndNoMemo) {
    // The fill holds no NUL and no blank, so whatever the clearing leaves out stands out as x.
    std::memset(rpt_files[RPT_PATIENT].record, 'x', RPT_PATIENT_LENGTH);
    rpt_clear_record(RPT_PATIENT);
    const uint8_t* r = rpt_files[RPT_PATIENT].record;
    // Reads up to the first NUL. A field cleared without its NUL would run on into the next one,
    // so each comparison checks the terminator as well as the contents.
    auto text = [&](int offset) { return std::string(reinterpret_cast<const char*>(r + offset)); };
    EXPECT_EQ(text(4), std::string(30, ' '));           // DOC_NAME
    EXPECT_EQ(text(35), std::string(8, ' '));           // DR_SERVICE_DATE: digits only
    // Compared as raw bytes, because a memo field of zeros would read as an empty text and prove
    // only its first byte.
    EXPECT_EQ(std::vector<uint8_t>(r + 74, r + 78), std::vector<uint8_t>(4, 0));  // NOTES
    // Amounts are right-aligned: five blanks and 0.00 make 9 characters, which with the NUL fill
    // the 10 bytes.
    EXPECT_EQ(text(78), "     0.00");                  // PAID_PROV_AMT1
    EXPECT_EQ(text(239), "0");                          // RECD_INS
    EXPECT_EQ(text(280), "     0");                     // SVC_AGE
    EXPECT_EQ(text(353), "     0.00");                  // YOU_AMT_DUE
    // The status word is not a field: it keeps what stood there.
    EXPECT_EQ(r[0], 'x');
}

TEST_F(ReportTest, RecordsLandInTheDataFileByteForByte) {
    make_set();
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    int32_t n = add(RPT_PAYMENT, {{"CHECK_NUM", "1234"}, {"PATK1", "SMITH JOHN"},
                                  {"PAYMENT_AMOUNT", "12.50"}, {"PAYMENT_DATE", "12312026"}});
    // The first record added is number 1. Slot 0 of the data file is taken by something other than
    // a record, hence the file size of two record lengths below and the record's start at byte
    // 155.
    ASSERT_EQ(n, 1);
    // The set is closed before the file is read back, so the bytes compared are those that closing
    // leaves on disk.
    rpt_close_files();
    std::vector<uint8_t> file = bytes("DATA/PATIEN2.DAT");
    ASSERT_EQ(file.size(), size_t(2 * RPT_PAYMENT_LENGTH));
    const uint8_t* r = file.data() + RPT_PAYMENT_LENGTH;
    // The status word of a stored record is 0; the fields start 4 bytes behind it.
    EXPECT_EQ(le32(file, RPT_PAYMENT_LENGTH), 0);
    // Text is padded with blanks to one less than the stored width: 1234 takes 6 characters and a
    // NUL in the 7 bytes of CHECK_NUM.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 4)), "1234  ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 72)), "SMITH JOHN" + std::string(22, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 105)), "    12.50");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 115)), "12312026");
    // Data file and indexes are checked against each other, and an empty answer means no problem
    // was found. The 40 characters of K1 are PATK1 (32) and PAYMENT_DATE (8) joined.
    EXPECT_EQ(check_problems("D:\\DATA\\PATIEN2.DAT", RPT_PAYMENT_LENGTH,
                             {{"D:\\DATA\\PATIEN2.K1", 40, false, -1},
                              {"D:\\DATA\\PATIEN2.K2", 30, true, 11},
                              {"D:\\DATA\\PATIEN2.K3", 20, true, 51},
                              {"D:\\DATA\\PATIEN2.K4", 8, true, 42}}),
              "");
}

// Keys are built from the record buffers alone, so no file set is made or opened here. Trailing
// blanks belong to the key: JOHN becomes 20 characters.
TEST_F(ReportTest, KeyTextsJoinTheirFields) {
    set_field(RPT_PATIENT, "PATK1", "SMITH JOHN");
    set_field(RPT_PATIENT, "DOC_NAME", "DR WHO");
    set_field(RPT_PATIENT, "FIRST_NAME", "JOHN");
    set_field(RPT_PATIENT, "DR_SERVICE_DATE", "03152026");
    set_field(RPT_PAYMENT, "PATK1", "SMITH JOHN");
    set_field(RPT_PAYMENT, "PAYMENT_DATE", "04012026");
    set_field(RPT_FAMILY, "FIRST_NAME", "MARY");
    set_field(RPT_DOCTOR, "DOC_NAME", "DR WHO");
    struct {
        int file, index;
        std::string key;
    } cases[] = {
        {RPT_PATIENT, 1, "SMITH JOHN" + std::string(22, ' ')},
        {RPT_PATIENT, 2, "DR WHO" + std::string(24, ' ')},
        {RPT_PATIENT, 3, "JOHN" + std::string(16, ' ')},
        {RPT_PATIENT, 4, "03152026"},
        {RPT_PAYMENT, 1, "SMITH JOHN" + std::string(22, ' ') + "04012026"},
        {RPT_FAMILY, 1, "MARY" + std::string(16, ' ')},
        {RPT_DOCTOR, 1, "DR WHO" + std::string(24, ' ')},
        {RPT_FAMILY, 2, ""},
        {RPT_DOCTOR, 5, ""},
        {0, 1, ""},
    };
    for (const auto& c : cases) {
        char key[RPT_KEY_BUFFER];
        EXPECT_EQ(rpt_index_key_text(key, c.file, c.index), c.key) << c.file << "/" << c.index;
        // The last three cases name no index, and file 0 is no file. They give an empty text and
        // have no key length to compare.
        if (c.key.empty()) continue;
        EXPECT_EQ(c.key.size(), size_t(rpt_indexes[c.file][c.index].key_length));
    }
    // A record read from a damaged file may hold no NUL: each field's text
    // ends with the field.
    std::memset(rpt_files[RPT_PAYMENT].record, 'Z', RPT_PAYMENT_LENGTH);
    char key[RPT_KEY_BUFFER];
    // 32 characters of PATK1 and 8 of PAYMENT_DATE make 40. Without a bound at each field's width
    // the first copy would run through the rest of the record and past it.
    EXPECT_EQ(std::string(rpt_key_text(key, RPT_PAYMENT, 1)), std::string(40, 'Z'));
}

TEST_F(ReportTest, OpensTheWholeSetAndMakesTheSortIndex) {
    make_set();
    // The program is chosen before opening, because it decides whether a sort index is made; the
    // four programs of the next test get none.
    use("OVERPAID");
    std::strcpy(cfg_data_path, " D:\\ DATA ");  // blanks are removed, "\" appended
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        EXPECT_TRUE(rpt_files[f].data_open) << f;
        EXPECT_EQ(std::string(rpt_files[f].data->file_name),
                  std::string("D:\\DATA\\") + rpt_file_names[f][0]);
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            // A key length of 0 marks an index number the file does not use. A block must exist
            // exactly for the others, so code may take a null block as no such index.
            EXPECT_EQ(rpt_index_block(f, i) != nullptr, rpt_indexes[f][i].key_length != 0) << f << i;
        }
    }
    ASSERT_NE(rpt_level_index(1), nullptr);
    EXPECT_EQ(rpt_level_index(1)->key_length, 10);
    // The sort index is a real file below the scratch root while the set is open. Closing has to
    // remove it together with its private directory, which is checked after the close.
    EXPECT_NE(sort_file_in(root), "");
    rpt_close_files();
    EXPECT_EQ(private_dirs(root).size(), 0u);
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) EXPECT_EQ(rpt_files[f].data, nullptr);
}

TEST_F(ReportTest, ReportsWithoutSortIndexLeaveTheCurrentDirectoryAlone) {
    make_set();
    for (const char* program : {"STATMENT", "TARNOPEL", "DUELIST", "DEDUCTS"}) {
        use(program);
        // A file of that name that is not this run's own stays untouched.
        write_bytes("TEMP1.IDX", {1, 2, 3});
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open) << program;
        EXPECT_EQ(rpt_files[RPT_PATIENT].sort, nullptr);
        // Without a sort index level 1 runs directly over one of the permanent patient indexes,
        // the one the program names.
        EXPECT_EQ(rpt_level_index(1), rpt_index_block(RPT_PATIENT, rpt_program.level_one_index));
        rpt_close_files();
        // Compared after closing, so that neither making nor removing a sort index can have
        // touched the file. The set is made once and opened again in each round.
        EXPECT_EQ(bytes("TEMP1.IDX"), (std::vector<uint8_t>{1, 2, 3})) << program;
    }
}

TEST_F(ReportTest, AMissingFileStopsTheOpeningAndClosesWhatWasOpen) {
    // Data files and index files are mixed, so the opening breaks off with different amounts
    // already open.
    for (const char* missing : {"PATIEN1.DAT", "PATIEN1.K4", "PATIEN2.K1", "KINREC1.DAT", "DR1.K1"}) {
        SCOPED_TRACE(missing);
        // The directory is rebuilt in each round, or the file left out in the round before would
        // still be missing.
        std::filesystem::remove_all(root + "/DATA");
        std::filesystem::create_directory(root + "/DATA");
        make_set({missing});
        use("OVERDUE");
        rpt_open_files();
        EXPECT_FALSE(rpt_all_open);
        // A missing file is reported through rpt_all_open alone; a latched error would outlast the
        // failed opening.
        EXPECT_EQ(eng_error_latched, 0);
        for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
            EXPECT_FALSE(rpt_files[f].data_open);
            EXPECT_EQ(rpt_files[f].data, nullptr);
            for (int i = 1; i <= RPT_INDEX_COUNT; ++i) EXPECT_EQ(rpt_index_block(f, i), nullptr);
        }
        EXPECT_EQ(private_dirs(root).size(), 0u);
        // Nothing was made in place of the missing file.
        EXPECT_FALSE(std::filesystem::exists(root + "/DATA/" + missing));
    }
}

TEST_F(ReportTest, ClosingEndsTheOutputHandle) {
    make_set();
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    int16_t handle = 0;
    ASSERT_EQ(dos_create("D:\\OUT.TXT", 0, &handle), 0);
    // Closing sets the global to 0, so the local copy is kept to show that the DOS handle itself
    // was closed and not just forgotten.
    rpt_output_handle = handle;
    rpt_close_files();
    EXPECT_EQ(rpt_output_handle, 0);
    uint32_t done = 0;
    EXPECT_NE(dos_write(handle, "x", 1, &done), 0);  // the handle is closed
    rpt_close_files();                                // a second close does nothing
}

TEST_F(ReportTest, ADataPathTooLongForTheFileNamesOpensNothing) {
    make_set();
    // With the file name the path would pass the control block's 66
    // characters: cut short it would name another file.
    std::string path = "D:\\DATA\\" + std::string(50, 'A');
    std::filesystem::create_directory(root + "/DATA/" + std::string(50, 'A'));
    std::strcpy(cfg_data_path, path.c_str());
    rpt_open_files();
    EXPECT_FALSE(rpt_all_open);
    EXPECT_EQ(eng_error_latched, 0);
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) EXPECT_EQ(rpt_files[f].data, nullptr);
}
