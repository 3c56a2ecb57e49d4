// The sort keys of OVERPAID and OVERDUE on records made by hand: the
// service date as year, month, day (so that order is date order across
// years), and the age the report prints (counted to today, 12/31/2026, while
// the provider is owed, else as stored).
#include "apps/reports/overdue/overdue_report.h"
#include "apps/reports/overpaid/overpaid_report.h"
#include "tests/apps/reports/report_fixture.h"

namespace {

class SortKeys : public ReportTest {
protected:
    // The PATIEN1 record buffer with the values, every other field cleared.
    static const uint8_t* record(const field_values& values) {
        rpt_clear_record(RPT_PATIENT);
        for (const auto& [name, text] : values) set_field(RPT_PATIENT, name, text);
        return rpt_files[RPT_PATIENT].record;
    }
    static std::string overpaid(const std::string& date) {
        char key[RPT_KEY_BUFFER];
        return overpaid_sort_key(key, record({{"DR_SERVICE_DATE", date}}));
    }
    static std::string overdue(const field_values& values) {
        char key[RPT_KEY_BUFFER];
        return overdue_sort_key(key, record(values));
    }
};

TEST_F(SortKeys, OverpaidKeysTheServiceDateAsYearMonthDay) {
    EXPECT_EQ(overpaid("12152023"), "20231215");
    EXPECT_EQ(overpaid("01102024"), "20240110");
    EXPECT_LT(overpaid("12152023"), overpaid("01102024"));
    // A date that is none sorts before every service.
    EXPECT_EQ(overpaid(""), "00000000");
    EXPECT_EQ(overpaid("13452024"), "00000000");
}

TEST_F(SortKeys, OverdueKeysThePrintedAge) {
    struct age_case {
        const char* due;
        const char* stored;
        const char* served;
        const char* key;
    };
    const age_case cases[] = {
        {"150.00", "12", "06012026", "   213"},  // owed: counted to today
        {"60.00", "45", "11212026", "    40"},
        {"0.00", "45", "11212026", "    45"},   // nothing owed: as stored
        {"-20.00", "400", "10012025", "   400"},  // the patient is owed: as stored
    };
    for (const age_case& c : cases) {
        EXPECT_EQ(overdue({{"PROV_AMT_DUE", c.due}, {"SVC_AGE", c.stored}, {"DR_SERVICE_DATE", c.served}}), c.key)
            << c.due << " " << c.served;
    }
    // Text order is age order, so TEMP1.IDX read backwards gives the oldest first.
    EXPECT_GT(overdue({{"PROV_AMT_DUE", "1.00"}, {"DR_SERVICE_DATE", "01012024"}}),
              overdue({{"PROV_AMT_DUE", "1.00"}, {"DR_SERVICE_DATE", "06012026"}}));
}

}  // namespace
