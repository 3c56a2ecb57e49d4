// Band lines: the band text laid over the line, fields through their
// pictures, totals (hidden fields too), memo text wrapped into its picture,
// a memo chain cut at 4096 characters, and SVC_AGE.
#include "apps/memo/memo_chain.h"
#include "base/dates.h"
#include "tests/apps/reports/band_fixture.h"

namespace {

const char* const one_text[] = {nullptr, "Name:      Due:      X"};

class Placement : public BandTest {
protected:
    void SetUp() override {
        BandTest::SetUp();
        def.level_lines[1][RPT_DETAIL] = 1;
        // Band lines are counted from 1, so entry 0 of the text array is a null filler.
        def.level_texts[1][RPT_DETAIL] = one_text;
        use_def();
        rpt_current_line = 1;
    }
    static void field(const char* value, int column, int width, const char* picture, int type,
                      int field_number = 0, int total = 0) {
        rpt_place_field(value, 1, RPT_DETAIL, 1, field_number, column, width, 2, 0, RPT_ALIGN_LEFT,
                        type, total, 0, 0, picture);
    }
};

// The fields go down before the band text, so the first check shows the text giving way to them:
// SMITH holds columns 7 to 11 and ZZ columns 21 and 22. The later field AB then replaces the "Na"
// of text already laid.
TEST_F(Placement, BandTextNeverOverwritesAFieldAFieldOverwritesBandText) {
    field("SMITH", 7, 5, "20S", RPT_TYPE_CHAR);
    field("ZZ", 21, 2, "2S", RPT_TYPE_CHAR);
    rpt_band_text(1, RPT_DETAIL, 1);
    // The text's blanks let the field show; its "X" at column 22 is under
    // the field's second Z: the field stays.
    EXPECT_EQ(page_line(1), "Name: SMITHDue:     ZZ");
    // A field placed on the text replaces it.
    field("AB", 1, 2, "2S", RPT_TYPE_CHAR);
    EXPECT_EQ(page_line(1), "ABme: SMITHDue:     ZZ");
    EXPECT_TRUE(rpt_page_has_content);
}

struct field_case {
    const char* name;
    const char* value;
    const char* picture;
    int width;
    int type;
    const char* shown;  // the line from column 1
};

TEST_F(Placement, FieldsThroughTheirPictures) {
    const field_case cases[] = {
        {"a date", "01022026", "##/##/####", 10, RPT_TYPE_CHAR, "01/02/2026"},
        {"a name cut to the width", "SMITHSON", "20S", 5, RPT_TYPE_CHAR, "SMITH"},
        {"an amount", "    12.50", "######.##", 9, RPT_TYPE_NUMBER, "    12.50"},
        {"an amount too wide for its field: stars, never cut", "12345.67", "######.##", 7,
         RPT_TYPE_NUMBER, "*******"},
        {"a blank value places nothing", "     ", "5S", 5, RPT_TYPE_CHAR, ""},
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(c.name);
        rpt_clear_page();
        // Reset for each case, so that the flag checked below speaks of this case's field alone; a
        // blank value must leave it false.
        rpt_line_has_content = false;
        field(c.value, 1, c.width, c.picture, c.type);
        EXPECT_EQ(page_line(1), c.shown);
        EXPECT_EQ(rpt_line_has_content, c.shown[0] != '\0');
    }
}

// 12345.67 takes eight characters: a width of 7 gives seven stars, a width of 9 gives one leading
// blank. The second placing still finds the sum, because the first one did not reset the slot.
TEST_F(Placement, ASumTooWideForItsFieldFillsItWithStars) {
    rpt_total_add(1, "12345.67");
    rpt_place_total(1, false, 1, RPT_DETAIL, 1, 0, 1, 7, 2, 0, 0, 0, 0, "4#.2#");
    EXPECT_EQ(page_line(1), "*******");
    rpt_clear_page();
    rpt_place_total(1, false, 1, RPT_DETAIL, 1, 0, 1, 9, 2, 0, 0, 0, 0, "6#.2#");
    EXPECT_EQ(page_line(1), " 12345.67");
}

TEST_F(Placement, AHiddenFieldAddsToItsTotalButPrintsNothing) {
    // Hides field 1 only. Its 10.00 still counts in slot 2, which gives 15.5 over two values and
    // an average of 7.75.
    def.line_condition = [](int, int, int, int field) { return field != 1; };
    use_def();
    field("    10.00", 1, 9, "######.##", RPT_TYPE_NUMBER, 1, 2);
    field("     5.50", 11, 9, "######.##", RPT_TYPE_NUMBER, 2, 2);
    EXPECT_EQ(page_line(1), "               5.50");
    const rpt_total_slot* t = rpt_total(2);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->sum, 15.5);
    EXPECT_EQ(t->count, 2);
    EXPECT_DOUBLE_EQ(t->maximum, 10.0);
    EXPECT_DOUBLE_EQ(t->minimum, 5.5);
    EXPECT_DOUBLE_EQ(t->average, 7.75);
    // Reset mode 3 resets the source slot after placing its sum.
    rpt_place_total(2, false, 1, RPT_DETAIL, 1, 0, 21, 9, 2, RPT_RESET_AFTER, 3, 0, 2, "6#.2#");
    EXPECT_EQ(rpt_total(2)->count, 0);
    EXPECT_DOUBLE_EQ(rpt_total(2)->minimum, 32767);
    // Slot 3 holds 15.5 and not 0, so slot 2's sum was carried over before the reset emptied it.
    EXPECT_DOUBLE_EQ(rpt_total(3)->sum, 15.5);
}

TEST_F(Placement, AMemoWrapsIntoItsPictureAtBlanksAndTheRestIsNotPrinted) {
    const std::string text =
        "The patient came in with a sore throat and a mild fever; we took a swab and asked "
        "her to come back in a week for the result, or sooner should the fever rise again "
        "overnight. Paid cash, receipt given..";
    ASSERT_EQ(text.size(), 200u);
    def.line_width = 60;
    use_def();
    // The picture 50*3 allows three lines of 50 characters, here from column 3. The first line
    // stops at 49 characters, since " fever;" would make it 56; the third stops before "fever",
    // which would make it 52.
    rpt_place_memo(RPT_MEMO_FROM_TEXT, 0, text.c_str(), nullptr, 1, RPT_DETAIL, 1, 0, 3, 0, "50*3",
                   0, 1);
    EXPECT_EQ(rpt_current_line, 1);  // the lines run down beside the band
    EXPECT_EQ(page_line(1), "  The patient came in with a sore throat and a mild");
    EXPECT_EQ(page_line(2), "  fever; we took a swab and asked her to come back");
    EXPECT_EQ(page_line(3), "  in a week for the result, or sooner should the");
    EXPECT_EQ(page_line(4), "");
    EXPECT_FALSE(rpt_memo_pending());
}

// A slice is 355 characters (4615 / 13), so eleven blocks give 3905 and the limit falls 191
// characters into the twelfth.
TEST_F(Placement, AMemoChainIsCutAt4096Characters) {
    make_set();
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    rec_file_block* data = rpt_files[RPT_PATIENT].data.get();
    const int slice = RPT_PATIENT_LENGTH - 8;
    // 13 blocks, 4615 characters: each block's slice a letter of its own.
    std::vector<int32_t> numbers;
    std::vector<uint8_t> block(RPT_PATIENT_LENGTH);
    std::string all;
    for (int b = 0; b < 13; ++b) {
        const std::string piece(size_t(slice), char('A' + b));
        all += piece;
        memo_encode_block(piece.c_str(), piece.size(), 0, RPT_PATIENT_LENGTH, block.data());
        int32_t n = 0;
        rec_add(data, &n, block.data());
        numbers.push_back(n);
    }
    // A block's record number is known only once it has been added, so the links are written in
    // this second pass. The last block keeps its link of 0, which ends the chain.
    for (size_t b = 0; b + 1 < numbers.size(); ++b) {
        memo_encode_block(all.c_str() + b * size_t(slice), size_t(slice), numbers[b + 1], RPT_PATIENT_LENGTH,
                          block.data());
        rec_put(data, numbers[b], block.data());
    }
    rpt_load_memo_chain(numbers[0], data);
    EXPECT_EQ(std::string(rpt_memo_text + 1, 4096), all.substr(0, 4096));
    EXPECT_EQ(rpt_memo_text[4097], '\0');
}

TEST_F(Placement, ServiceAgeIsTodaysWhenAnAmountIsDue) {
    rpt_field_setup();
    char today[16];
    dt_today(today);
    char served[9];
    dt_from_day_number(served, dt_day_number(today) - 45);
    set_field(RPT_PATIENT, "DR_SERVICE_DATE", served);
    // The 7 differs from the true age of 45 days, so it shows whether the field was left alone
    // (nothing due) or computed (12.00 due).
    set_field(RPT_PATIENT, "SVC_AGE", "7");
    set_field(RPT_PATIENT, "PROV_AMT_DUE", "0.00");
    rpt_compute_age();
    EXPECT_STREQ(rpt_field_value(RPT_PATIENT, "SVC_AGE"), "     7");
    set_field(RPT_PATIENT, "PROV_AMT_DUE", "12.00");
    rpt_compute_age();
    EXPECT_STREQ(rpt_field_value(RPT_PATIENT, "SVC_AGE"), "    45");
}

}  // namespace
