// Each report on the screen (the device CON as it stands in the options
// window): a page is 24 lines of at most 79 characters, whatever page
// length was typed, and line 25 asks for a key. The key script ends at the
// first page's key wait, so the screen kept is that of the first page.
#include "tests/report_programs/report_programs_fixture.h"

namespace {

struct screen_case {
    const char* program;
    const char* expected;  // printed pages whose first 24 lines the screen shows
    int lines;             // their page length (at least 24)
};

void PrintTo(const screen_case& c, std::ostream* os) { *os << c.program; }

// With the defaults (amount 0, 0 days, digit 2) each first screen page holds
// the first 24 lines of the printed run's first page.
const screen_case screen_cases[] = {
    {"OVERPAID", "OVERPAID.txt", 30}, {"OVERDUE", "OVERDUE.txt", 25}, {"STATMENT", "STATMENT.txt", 24},
    {"TARNOPEL", "TARNOPEL.txt", 24}, {"DUELIST", "DUELIST.txt", 24},  {"DEDUCTS", "DEDUCTS.txt", 24},
};

class ScreenRun : public ReportProgram, public testing::WithParamInterface<screen_case> {};

TEST_P(ScreenRun, ShowsTwentyFourLinesAndWaitsOnLineTwentyFive) {
    const screen_case& c = GetParam();
    EXPECT_EQ(run(program_named(c.program), "<F10>"), 3);
    const std::vector<std::string> screen =
        test_support::lines_of(test_support::read_file(root + "/final.txt"));
    const std::vector<std::string> printed = test_support::lines_of(expected_pages(c.expected, c.lines));
    ASSERT_EQ(screen.size(), 25u);
    for (size_t i = 0; i < 24; ++i) {
        std::string line = printed[i].substr(0, printed[i].find('\r'));
        line = line.substr(0, 79);
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        EXPECT_EQ(screen[i], line) << "line " << i + 1;
    }
    EXPECT_EQ(screen[24], std::string(27, ' ') + "Press Any Key to Continue");
    EXPECT_TRUE(private_dirs(root).empty());
    EXPECT_FALSE(std::filesystem::exists(root + "/lpt1.out"));
}

INSTANTIATE_TEST_SUITE_P(Reports, ScreenRun, testing::ValuesIn(screen_cases),
                         [](const testing::TestParamInfo<screen_case>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
