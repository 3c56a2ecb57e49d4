// The utility record list: its summary line and how far Alt-M moves it,
// beside the main library's.
#include "utilrt/forms/record_list.h"

#include <cstring>
#include <memory>

#include "tests/forms/record_list_fixture.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

namespace {

TEST_F(RecordList, UtilityListMovesTwoRowsFurtherDown) {
    fill(50);
    enum : uint8_t { ALT_M = 178 };
    const struct {
        ut::rt_profile profile;
        int last_row;  // of the window, 9 rows on a 25-line screen (full height 21)
    } cases[] = {{ut::rt_profile::utility, 14}, {ut::rt_profile::main, 12}};
    for (const auto& c : cases) {
        profile_guard<ut::forms_rules_install> profile(c.profile);
        lister = ut::brw_list_records;
        std::vector<uint8_t> script = {ALT_M};
        script.insert(script.end(), 15, DOWN);
        script.insert(script.end(), {ENTER, ENTER});
        position_on("K0100");
        int y = 0;
        on_key = [&] {
            if (keys.size() == 1) y = win_top->view_y;
        };
        EXPECT_EQ(run(script), 10);
        EXPECT_EQ(y, c.last_row);
    }
}

TEST(UtilityRecordListLine, AppendsEachSeparatorAndCutsAt255) {
    uint8_t block[GV_BLOCK_SIZE] = {};
    gv_init_block(block, "QK_PASW");
    gv_current = block + GV_HEADER_SIZE;
    gv_current[GV_LEVEL] = 4;
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c'), d(44, 'd'), e(5, 'e');
    char memo[] = "memo text";
    char secret[] = "SECRET";
    const std::string bar = " \xB3 ";
    fld_descriptor three[] = {
        {'C', 0, "100X", a.data(), "A"}, {'M', 0, "9X", memo, "MEMO"}, {'C', 5, "6X", secret, "LEVEL5"},
        {'C', 0, "100X", b.data(), "B"}, {'C', 0, "100X", c.data(), "C"},
    };
    // Fields that bring the line to exactly 253 characters, then one more.
    fld_descriptor to_253[] = {
        {'C', 0, "100X", a.data(), "A"}, {'C', 0, "100X", b.data(), "B"},
        {'C', 0, "44X", d.data(), "D"},  {'C', 0, "5X", e.data(), "E"},
    };
    const struct {
        fld_table table;
        std::string expected;
    } cases[] = {
        {{0, 5, three}, bar + a + bar + b + bar + c.substr(0, 46)},
        {{0, 4, to_253}, bar + a + bar + b + bar + d + " \xB3"},
        {{0, 3, to_253}, bar + a + bar + b + bar + d},
    };
    for (const auto& k : cases) {
        const ut::pstr line = ut::brw_format_line(&k.table);
        EXPECT_EQ(line.str(), k.expected) << k.table.field_count;
    }
    gv_current = nullptr;
}

TEST(UtilityRecordListLine, AFieldWithoutItsNulIsReadNoFurtherThanItsPicture) {
    uint8_t block[GV_BLOCK_SIZE] = {};
    gv_init_block(block, "QK_PASW");
    gv_current = block + GV_HEADER_SIZE;
    gv_current[GV_LEVEL] = 9;
    // Exactly the field's eight characters on the heap, no NUL after them
    // (a damaged record): reading on would leave the buffer.
    std::unique_ptr<char[]> name(new char[8]);
    std::memcpy(name.get(), "OPERATOR", 8);
    fld_descriptor fields[] = {{'C', 0, "8X", name.get(), "NAME"}};
    const fld_table table{0, 1, fields};
    EXPECT_EQ(ut::brw_format_line(&table).str(), " \xB3 OPERATOR");
    gv_current = nullptr;
}

} // namespace
