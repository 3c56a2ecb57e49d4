#include "tests/forms/record_list_fixture.h"

#include "forms/pictures.h"

TEST_F(RecordList, PlacementIsClampedToTheScreen) {
    fill(30);
    const struct {
        uint8_t width, height;
        int view_width, list_rows;
    } cases[] = {{50, 10, 50, 9}, {50, 3, 50, 5}, {50, 30, 50, 21}, {20, 9, 44, 9}, {100, 9, 78, 9}};
    for (const auto& c : cases) {
        position_on("K0100");
        int width = 0, rows = 0;
        on_key = [&] {
            width = win_top->view_width;
            rows = win_top->view_height - 2;
        };
        run({ESC}, 2, 2, c.width, c.height);
        EXPECT_EQ(width, c.view_width) << int(c.width);
        EXPECT_EQ(rows, c.list_rows) << int(c.height);
    }
}

TEST(RecordListHeight, FullHeightNeverOutgrowsTheRing) {
    EXPECT_EQ(brw_full_height(25), 21);
    EXPECT_EQ(brw_full_height(50), 45);
    EXPECT_EQ(brw_full_height(43), 39);
    EXPECT_EQ(brw_full_height(26), 21);
    EXPECT_EQ(brw_full_height(60), 45);
}

TEST_F(RecordList, FewRecordsCentreOnTheHighlightedOne) {
    fill(3);
    position_on("K0020");
    const int beeps = tones_of(REFUSED_HZ);
    std::vector<std::vector<int>> seen;
    uint8_t highlight = 0, other = 0;
    on_key = [&] {
        seen.push_back(shown(10, 3, 9));
        highlight = screen_attr(10, 3 + 5);
        other = screen_attr(10, 3 + 4);
    };
    EXPECT_EQ(run({UP, UP, ESC}), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<int>{0, 0, 0, 1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(seen[1], (std::vector<int>{0, 0, 0, 0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(seen[2], seen[1]);  // the second Up beeps
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 1);
    // The highlighted row is in EV, the others in AV.
    EXPECT_EQ(highlight, cfg_attributes.edit);
    EXPECT_EQ(other, cfg_attributes.active);
}

TEST_F(RecordList, PagesAndStopsAtTheEnds) {
    fill(300);
    int beeps = tones_of(REFUSED_HZ);
    position_on("K2920");  // record 292
    EXPECT_EQ(run({PGDN}), 300);  // ten steps asked, eight records left: one beep at the end
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 1);
    beeps = tones_of(REFUSED_HZ);
    position_on("K0030");
    EXPECT_EQ(run({PGUP, DOWN, DOWN}), 3);
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 1);
    beeps = tones_of(REFUSED_HZ);
    position_on("K1000");
    EXPECT_EQ(run({PGDN, PGDN, PGUP, UP}), 109);
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 0);
}

TEST_F(RecordList, TypedSearchJumpsToTheFirstKeyNotBelow) {
    fill(300, {{"SMITH", 301}, {"ZZZ", 302}});
    position_on("K0010");
    EXPECT_EQ(run({'S', 'M', ENTER}), 301);
    position_on("K0010");
    EXPECT_EQ(run({'K', '1', '0', '0', '5', ENTER}), 101);  // first key not below K1005 is K1010
    position_on("K0010");
    EXPECT_EQ(run({'Z', 'Z', 'Z', 'Z', ENTER}), 302);  // beyond the last key: the last record
    // Backspace takes the last typed character back.
    position_on("K0010");
    EXPECT_EQ(run({'K', '2', 'X', 8, '0', '0', '0', ENTER}), 200);
}

TEST_F(RecordList, TypedTextHoldsAtMost41Characters) {
    fill(5);
    position_on("K0010");
    std::vector<uint8_t> script(45, 'A');
    std::string border;
    script.push_back(DOWN);
    on_key = [&] {
        if (!keys.empty() && keys.front() == DOWN) border = screen_row(3 + 9 + 2, 11, 45);
    };
    keys.clear();
    run(script);
    // On the bottom border after the 45th key: 41 typed characters and the border.
    EXPECT_EQ(border.substr(0, 42), std::string(41, 'A') + "\xC4");
}

TEST_F(RecordList, RowReadAroundALockIsMarkedAndReturnedPositive) {
    fill(20);
    // Another station holds record 5.
    rec_open_file(&other, "D:\\LIST.DAT", RECORD_LENGTH);
    ASSERT_EQ(eng_error, 0);
    ASSERT_EQ(rec_lock_region(&other, 5, 0), 0);
    position_on("K0050");
    uint8_t marked = 0, plain = 0;
    on_key = [&] {
        marked = screen_attr(10, 3 + 5);
        plain = screen_attr(10, 3 + 4);
    };
    EXPECT_EQ(run({ENTER}), 5);
    EXPECT_EQ(marked, cfg_attributes.edit | 0x80);
    EXPECT_EQ(plain, cfg_attributes.active);
}

TEST_F(RecordList, RefusedEscOnlyBeeps) {
    fill(20);
    position_on("K0050");
    brw_esc_refused = 1;
    const int beeps = tones_of(ESC_HZ);
    EXPECT_EQ(run({ESC, ESC, DOWN, ENTER}), 6);
    EXPECT_EQ(tones_of(ESC_HZ) - beeps, 2);
    position_on("K0050");
    brw_esc_refused = 0;
    EXPECT_EQ(run({ESC}), 0);
}

TEST_F(RecordList, MissingHooksGiveMinusOne) {
    fill(5);
    brw_read_hook = nullptr;
    EXPECT_EQ(run({ENTER}), -1);
}

TEST_F(RecordList, ZoomOnATallScreenStaysWithinTheRing) {
    start(50);
    fill(300);
    position_on("K1000");
    int rows = 0, middle_record = 0;
    on_key = [&] {
        rows = win_top->view_height - 2;
        if (rows == 45) middle_record = shown(2, 2, 45)[22];
    };
    EXPECT_EQ(run({ALT_Z, DOWN, ENTER}), 101);
    EXPECT_EQ(rows, 45);
    EXPECT_EQ(middle_record, 101);
    // Zoom again goes back to the placement it came from.
    position_on("K1000");
    EXPECT_EQ(run({ALT_Z, ALT_Z}, 10, 3, 50, 9), 100);
    EXPECT_EQ(rows, 9);
}

TEST_F(RecordList, BriefShowsTheBareKeys) {
    fill(20);
    position_on("K0050");
    std::string middle;
    on_key = [&] { middle = screen_row(3 + 5, 10, 6); };
    EXPECT_EQ(run({ALT_B, ENTER}), 5);
    EXPECT_EQ(middle, "K0050 ");
}

TEST(RecordListLine, SummaryLineCutsAt255AndHidesWhatTheOperatorMayNotSee) {
    uint8_t block[GV_BLOCK_SIZE] = {};
    gv_init_block(block, "KINREC");
    gv_current = block + GV_HEADER_SIZE;
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    char memo[] = "memo text";
    char secret[] = "SECRET";
    fld_descriptor fields[] = {
        {'C', 0, "100X", a.data(), "A"},   {'M', 0, "9X", memo, "MEMO"},
        {'C', 5, "6X", secret, "LEVEL5"},  {'C', 0, "100X", b.data(), "B"},
        {'C', 0, "100X", c.data(), "C"},
    };
    const fld_table table{0, 5, fields};
    const std::string bar = " \xB3 ";
    const struct {
        uint8_t level;
        std::string expected;
    } cases[] = {
        {4, bar + a + bar + b + bar + c.substr(0, 46)},
        {5, bar + a + bar + "SECRET" + bar + b + bar + c.substr(0, 37)},
    };
    for (const auto& k : cases) {
        gv_current[GV_LEVEL] = k.level;
        char text[BRW_TEXT_SIZE];
        brw_format_line(text, &table);
        EXPECT_EQ(std::string(text), k.expected) << int(k.level);
        EXPECT_LE(std::strlen(text), 255u);
    }
    gv_current = nullptr;
}

TEST(RecordListLine, ARecordWhoseFieldsLackTheirNulsShowsEachFieldsOwnCharacters) {
    uint8_t block[GV_BLOCK_SIZE] = {};
    gv_init_block(block, "KINREC");
    gv_current = block + GV_HEADER_SIZE;
    const bool skip = pic_skip_check;
    auto* notice = pic_mismatch_notice;
    pic_skip_check = false;  // a value longer than its picture would not show at all
    pic_mismatch_notice = nullptr;
    char record[24];
    std::memcpy(record, "ABCDEFGHIJ#123199#XYZXYZ", sizeof record);
    fld_descriptor fields[] = {{'C', 0, "10S", record, "NAME"}, {'C', 0, "##/##/##", record + 11, "DATE"}};
    const fld_table table{24, 2, fields};
    char text[BRW_TEXT_SIZE];
    brw_format_line(text, &table);
    EXPECT_EQ(std::string(text), " \xB3 ABCDEFGHIJ \xB3 12/31/99");
    pic_skip_check = skip;
    pic_mismatch_notice = notice;
    gv_current = nullptr;
}

TEST_F(RecordList, ResizeAndMoveFollowTheArrowsWithinTheirLimits) {
    fill(50);
    enum : uint8_t { ALT_R = 147, ALT_M = 178, LEFT = 203, RIGHT = 205 };
    const struct {
        std::vector<uint8_t> script;  // ends with the key that closes the box, then Enter
        int view_x, view_y, width, rows;
    } cases[] = {
        {{ALT_R, UP, ENTER, ENTER}, 10, 3, 50, 7},
        {{ALT_R, UP, UP, UP, ENTER, ENTER}, 10, 3, 50, 5},        // not below 5 rows
        {{ALT_R, DOWN, DOWN, ENTER, ENTER}, 10, 3, 50, 13},
        {{ALT_R, LEFT, LEFT, RIGHT, ENTER, ENTER}, 10, 3, 49, 9},
        {{ALT_R, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, ENTER, ENTER}, 10, 3, 44, 9},  // not below 44
        {{ALT_M, RIGHT, DOWN, DOWN, ENTER, ENTER}, 11, 5, 50, 9},
        {{ALT_M, UP, UP, UP, LEFT, ENTER, ENTER}, 9, 2, 50, 9},   // not above row 2
    };
    for (const auto& c : cases) {
        position_on("K0100");
        int x = 0, y = 0, width = 0, rows = 0;
        on_key = [&] {
            if (keys.size() == 1) {  // the list's last key
                x = win_top->view_x;
                y = win_top->view_y;
                width = win_top->view_width;
                rows = win_top->view_height - 2;
            }
        };
        EXPECT_EQ(run(c.script), 10);
        EXPECT_EQ(x, c.view_x) << int(c.script[0]) << " " << c.script.size();
        EXPECT_EQ(y, c.view_y) << int(c.script[0]) << " " << c.script.size();
        EXPECT_EQ(width, c.width) << int(c.script[0]) << " " << c.script.size();
        EXPECT_EQ(rows, c.rows) << int(c.script[0]) << " " << c.script.size();
    }
}

TEST_F(RecordList, AnEmptyIndexShowsNoRecordAndEnterGivesNone) {
    fill(0);
    record_numbers[1] = 7;  // what an earlier search left
    position_on("K0010");
    std::vector<int> rows;
    on_key = [&] { rows = shown(10, 3, 9); };
    EXPECT_EQ(run({DOWN, UP, ENTER}), 0);
    EXPECT_EQ(rows, std::vector<int>(9, 0));
}
