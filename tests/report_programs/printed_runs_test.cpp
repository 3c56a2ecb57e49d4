// Each report printed to LPT1 (a file) on the practice of the fixture, byte
// for byte against pages written from the report's tables: the bands'
// texts, the fields in their columns, the page breaks, the group sums and
// the closing sums.
#include "tests/report_programs/report_programs_fixture.h"

namespace {

struct printed_case {
    const char* program;
    const char* option;  // typed over the report option (empty: the default)
    const char* length;  // typed over the page length
    int lines;
    const char* expected;
};

// OVERPAID, amount 0: both of BOB-1's services, oldest first (12/15/2025
// before 01/10/2026, which the dates as stored would not give), on one
// page that the second service's band runs over. With the amount 10.00 the
// service due exactly 10.00 is left out.
// OVERDUE, 30 days: the services owed 30 days or more as counted today
// (213 and 40 days, not the stored 12, 45 and 90), oldest first, each
// patient a page, the payments under it, and no notes.
// STATMENT: every service in PATK1 order (service 2 is not in PATIEN1.K1);
// CAROL-1's statement fills its page exactly and no empty page follows;
// its notes wrap at a blank into a second line.
// TARNOPEL, digit 2: the providers of the services two insurers paid, the
// largest age as days overdue, "You recd." the three PAID_YOU amounts; the
// report footer a page of its own; with the digit 5 nothing is selected
// and the footer page, its sums 0, is all that is printed.
// DUELIST: every service by provider. DEDUCTS: the family members with an
// amount towards a deductible (service 2 has none), the sums in the level
// footer.
const printed_case printed_cases[] = {
    {"OVERPAID", "", " 30", 30, "OVERPAID.txt"},
    {"OVERPAID", "    10.00<Enter>", " 30", 30, "OVERPAID-10.txt"},
    {"OVERDUE", "     30<Enter>", " 25", 25, "OVERDUE.txt"},
    {"STATMENT", "", " 24", 24, "STATMENT.txt"},
    {"TARNOPEL", "", " 10", 10, "TARNOPEL.txt"},
    {"TARNOPEL", "5", " 10", 10, "TARNOPEL-none.txt"},
    {"DUELIST", "", " 10", 10, "DUELIST.txt"},
    {"DEDUCTS", "", " 12", 12, "DEDUCTS.txt"},
};

void PrintTo(const printed_case& c, std::ostream* os) { *os << c.program << " " << c.expected; }

class PrintedRun : public ReportProgram, public testing::WithParamInterface<printed_case> {};

TEST_P(PrintedRun, PrintsThePagesOfItsTables) {
    const printed_case& c = GetParam();
    const report_program& p = program_named(c.program);
    EXPECT_EQ(run(p, print_keys(p, c.option, c.length)), 0) << test_support::read_file(root + "/stderr");
    EXPECT_EQ(test_support::read_file(root + "/lpt1.out"), expected_pages(c.expected, c.lines));
    EXPECT_TRUE(private_dirs(root).empty());
}

INSTANTIATE_TEST_SUITE_P(Reports, PrintedRun, testing::ValuesIn(printed_cases),
                         [](const testing::TestParamInfo<printed_case>& info) {
                             std::string name = std::string(info.param.program) + "_" +
                                                std::to_string(info.index);
                             return name;
                         });

}  // namespace
