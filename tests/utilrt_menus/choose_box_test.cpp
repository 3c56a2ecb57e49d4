// The utility Choose box: its even lists, its letters, its placement and
// its module state, against the main library's box on the same screen.
#include "utilrt/menus/choose_box.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "tests/forms/edit_screen_fixture.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/menus/menus_rules.h"

namespace {

using menus_profile = profile_guard<ut::menus_rules_install>;

using ut::pstr;

std::string utility_even(const std::string& list) {
    pstr out;
    ut::chs_split_list(&out, pstr(list));
    return out.str();
}

std::string main_even(const std::string& list) {
    char out[CHS_LIST_MAX + 1];
    ::chs_split_list(out, list.c_str());
    return out;
}

std::string one_character_entries(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) list += '|';
        list += static_cast<char>('A' + i % 26);
    }
    return list;
}

TEST(UtilityChooseList, EvenForm) {
    const std::string forty = one_character_entries(40);
    ASSERT_EQ(forty.size(), 79u);
    struct split_case {
        std::string list;
        std::string utility;
        std::string main;
    } cases[] = {
        {"|A|B|", "A|B", "A|B| "},
        {"A|BB|", "A |BB", "A |BB|  "},
        {"A|BB|C", "A |BB|C ", "A |BB|C "},
        {"|", "", ""},
        {"", "", ""},
        // Every one of 40 entries is kept; the main library keeps 25.
        {forty, forty, forty.substr(0, 49)},
        // Past what 255 characters hold, the entries that fit.
        {one_character_entries(150), one_character_entries(128), one_character_entries(25)},
    };
    menus_profile profile;
    for (const split_case& c : cases) {
        profile.use(ut::rt_profile::utility);
        EXPECT_EQ(utility_even(c.list), c.utility) << c.list;
        EXPECT_EQ(main_even(c.list), c.utility) << c.list << ": the main library's module, under these rules";
        profile.use(ut::rt_profile::main);
        EXPECT_EQ(main_even(c.list), c.main) << c.list << ": under its own rules";
    }
}

TEST(UtilityChooseList, CellsOfACountedList) {
    menus_profile profile;
    pstr even;
    ut::chs_split_list(&even, pstr("Apple|  Banana|Cherry|"));
    pstr cell;
    ut::chs_column_text(&cell, even, 8, 2);
    EXPECT_EQ(cell.str(), "  Banana");
    EXPECT_EQ(ut::chs_first_char(cell), 'B');
    ut::chs_column_text(&cell, even, 8, 4);
    EXPECT_TRUE(cell.empty());
}

class UtilityChoose : public EditScreen {
protected:
    menus_profile profile;

    void SetUp() override {
        EditScreen::SetUp();
        current = this;
        kbd_load_case_map();
        ut::chs_init();
        ::chs_esc_allowed = 0;
        ::chs_help_hook = ::chs_default_help;
        kbd_read_hook = [] () -> uint8_t {
            win_record* w = win_top;
            if (w != nullptr) opened_at() = {w->x, w->y};
            return scripted_key();
        };
    }
    static std::string current_line(int row) { return current->line(row); }
    static UtilityChoose* current;
    static std::pair<int, int>& opened_at() {
        static std::pair<int, int> at;
        return at;
    }
};

UtilityChoose* UtilityChoose::current = nullptr;

TEST_F(UtilityChoose, AccentedLowerCaseLetterSelectsItsUpperCaseCell) {
    // 0x82 is the lower-case e acute, 0x90 its upper case.
    const pstr list("Alpha|\x90t\x82|Omega");
    pending().push_back({0x82, false});
    pstr result;
    EXPECT_EQ(ut::chs_choose(nullptr, list, pstr(""), &result), 2);
    EXPECT_EQ(result.str(), "\x90t\x82  ");
    // The main library's box under its own rules takes only a to z: the
    // same letter beeps, Enter then takes the first cell.
    profile.use(ut::rt_profile::main);
    pending().push_back({0x82, false});
    pending().push_back({KEY_ENTER, false});
    char chosen[CHS_LIST_MAX + 1];
    EXPECT_EQ(::chs_choose(nullptr, "Alpha|\x90t\x82|Omega", "", chosen, sizeof chosen), 1);
    profile.use(ut::rt_profile::utility);
    // Extended keys keep their codes: Down, then Enter.
    pending().push_back({KEY_DOWN, true});
    pending().push_back({KEY_ENTER, false});
    EXPECT_EQ(ut::chs_choose(nullptr, list, pstr(""), &result), 2);
}

TEST_F(UtilityChoose, PlacementLeftOfTheField) {
    const std::string wide = std::string(30, 'W') + "|V";
    struct place_case {
        std::string list;
        int cursor_column;
        int utility_column;
        int main_column;
    } cases[] = {
        {"ONE|TWO", 76, 66, 67},  // right of the field does not fit: to the left
        {"ONE|TWO", 20, 24, 24},  // right of the field fits: after it
        {wide, 33, 25, 2},        // left comes to column 1: centred
    };
    for (const place_case& c : cases) {
        move_cursor(c.cursor_column, 10);
        pending().push_back({KEY_ENTER, false});
        pstr result;
        ut::chs_choose(nullptr, pstr(c.list), pstr(""), &result);
        EXPECT_EQ(opened_at().first, c.utility_column) << c.cursor_column;
        profile.use(ut::rt_profile::main);
        move_cursor(c.cursor_column, 10);
        pending().push_back({KEY_ENTER, false});
        char chosen[CHS_LIST_MAX + 1];
        ::chs_choose(nullptr, c.list.c_str(), "", chosen, sizeof chosen);
        EXPECT_EQ(opened_at().first, c.main_column) << c.cursor_column;
        profile.use(ut::rt_profile::utility);
    }
}

TEST_F(UtilityChoose, ModuleStateIsTheOneModulesAndTheStartUpChoosesTheRules) {
    // Esc ends a box while the flag is set; the flag is the main module's
    // own, so a box opened either way reads the one flag.
    ut::chs_esc_allowed = 1;
    EXPECT_EQ(::chs_esc_allowed, 1);
    pending().push_back({KEY_ESC, false});
    pstr result("old");
    EXPECT_EQ(ut::chs_choose(nullptr, pstr("ONE|TWO"), pstr(""), &result), 0);
    EXPECT_TRUE(result.empty());
    // Without it Esc beeps and the operator must choose.
    profile.use(ut::rt_profile::main);
    ut::chs_init();
    EXPECT_EQ(ut::menus_rules_in_force(), ut::rt_profile::utility);
    EXPECT_NE(::chs_active_rules, &::chs_default_rules);
    EXPECT_EQ(ut::chs_esc_allowed, 0);
    EXPECT_EQ(ut::chs_help_hook, &ut::chs_default_help);
    static int helps = 0;
    helps = 0;
    ut::chs_help_hook = [] { ++helps; };
    pending().push_back({KEY_ESC, false});
    pending().push_back({KEY_F1, true});
    pending().push_back({'t', false});
    EXPECT_EQ(ut::chs_choose(nullptr, pstr("ONE|TWO"), pstr(""), &result), 2);
    EXPECT_EQ(result.str(), "TWO");
    EXPECT_EQ(helps, 1);
    ut::chs_init();
}

TEST_F(UtilityChoose, F1ShowsTheChooseHelpWindow) {
    static std::vector<std::string> shots;
    shots.clear();
    kbd_read_hook = [] () -> uint8_t {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += current_line(row);
        shots.push_back(all);
        return scripted_key();
    };
    pending().push_back({KEY_F1, true});
    pending().push_back({'x', false});  // leaves the help
    pending().push_back({KEY_ENTER, false});
    pstr result;
    EXPECT_EQ(ut::chs_choose(nullptr, pstr("ONE|TWO"), pstr(""), &result), 1);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NE(shots[1].find("Choose Help"), std::string::npos);
    EXPECT_EQ(shots.back().find("Choose Help"), std::string::npos);
}

TEST_F(UtilityChoose, CheckRoutinePutsTheChoiceInTheFieldAndStepsBack) {
    fld_counter = 4;
    pstr field("XX");
    pstr message;
    pending().push_back({'b', false});
    EXPECT_EQ(ut::chs_choose_check(&message, pstr("AA|BB"), pstr(""), &field), 0);
    EXPECT_EQ(field.str(), "BB");
    EXPECT_EQ(message.str(), "ERROR");
    EXPECT_EQ(fld_counter, 3);
}

} // namespace
