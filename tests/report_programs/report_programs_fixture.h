// A small practice for the six report programs, made through the engine in
// a scratch directory, and runs of a program on it through the launcher as
// the menu would start it (headless: keys from a script, LPT1 a file).
//
// The practice (the clock reads 12/31/2026):
//   1 BOB-1   12/15/2025 DR ADAMS BOB    charge 120.00, due 0, you are due 30.00, 1 insurer, notes
//   2 BOB-1   01/10/2026 DR ADAMS BOB    charge  80.00, due 0, you are due 10.00, 1 insurer
//     (the same PATK1 as service 1: PATIEN1.K1 takes one key each, so
//     service 2 is only in the other three indexes)
//   3 CAROL-1 06/01/2026 DR BROWN CAROL  charge 200.00, due 150.00, stored age 12 (213 days), 2 insurers, two payments, notes of two lines
//   4 CAROL-2 11/21/2026 DR BROWN CAROL  charge  60.00, due 60.00, stored age 45 (40 days), 2 insurers
//   5 EVE-1   12/21/2026 DR ADAMS EVE    charge  90.00, due 45.00, stored age 90 (10 days), 2 insurers
// and one family member, Bob (no report reads the family members).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "apps/memo/memo_chain.h"
#include "tests/apps/reports/report_fixture.h"
#include "tests/support/process_helpers.h"

struct report_program {
    const char* name;
    const char* path;
    bool has_option;  // the options window starts at the report option
};

inline const std::vector<report_program>& report_programs() {
    static const std::vector<report_program> all = {
        {"OVERPAID", OVERPAID_PROGRAM, true}, {"OVERDUE", OVERDUE_PROGRAM, true},
        {"STATMENT", STATMENT_PROGRAM, false}, {"TARNOPEL", TARNOPEL_PROGRAM, true},
        {"DUELIST", DUELIST_PROGRAM, false},  {"DEDUCTS", DEDUCTS_PROGRAM, false},
    };
    return all;
}
inline const report_program& program_named(const std::string& name) {
    for (const report_program& p : report_programs())
        if (name == p.name) return p;
    return report_programs()[0];
}

class ReportProgram : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        make_set();
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
        const int32_t bob = service({{"PATK1", "BOB-1"}, {"DR_SERVICE_DATE", "12152025"}, {"DOC_NAME", "DR ADAMS"},
                 {"FIRST_NAME", "BOB"}, {"SVC_DESC", "Checkup"}, {"PATIENT_ACCOUNT", "ACCT 11"},
                 {"SVC_CHG", "120.00"}, {"PROV_AMT_DUE", "0.00"}, {"SVC_AGE", "5"}, {"YOU_AMT_DUE", "30.00"},
                 {"RECD_INS", "1"}, {"SUB_INS", "1"}, {"SUB_INS1_DATE", "12202025"}, {"RECD_INS1_DATE", "01052026"},
                 {"PAID_PROV_AMT1", "150.00"}, {"TOWARDS_DEDUCT1", "20.00"}, {"LAST_BILL_DATE", "12202025"}});
        notes(bob, "Insurer paid the provider more than the charge.");
        service({{"PATK1", "BOB-1"}, {"DR_SERVICE_DATE", "01102026"}, {"DOC_NAME", "DR ADAMS"},
                 {"FIRST_NAME", "BOB"}, {"SVC_DESC", "X-ray"}, {"PATIENT_ACCOUNT", "ACCT 11"},
                 {"SVC_CHG", "80.00"}, {"YOU_AMT_DUE", "10.00"}, {"RECD_INS", "1"}, {"PAID_PROV_AMT1", "90.00"}},
                false);
        const int32_t carol = service({{"PATK1", "CAROL-1"}, {"DR_SERVICE_DATE", "06012026"}, {"DOC_NAME", "DR BROWN"},
                 {"FIRST_NAME", "CAROL"}, {"SVC_DESC", "Surgery"}, {"PATIENT_ACCOUNT", "ACCT 22"},
                 {"SVC_CHG", "200.00"}, {"PROV_AMT_DUE", "150.00"}, {"SVC_AGE", "12"}, {"RECD_INS", "2"},
                 {"SUB_INS1_DATE", "06052026"}, {"RECD_INS1_DATE", "06202026"}, {"PAID_PROV_AMT1", "20.00"},
                 {"PAID_PROV_AMT2", "10.00"}, {"PAID_YOU_AMT2", "4.00"}, {"PAID_PROV_AMT3", "7.00"},
                 {"PAID_YOU_AMT3", "3.00"}, {"TOWARDS_DEDUCT2", "25.00"}, {"TOT_U_PAID", "30.00"},
                 {"LAST_BILL_DATE", "07012026"}});
        notes(carol, "Second insurer pays only after the first has settled; claim sent again in July.");
        service({{"PATK1", "CAROL-2"}, {"DR_SERVICE_DATE", "11212026"}, {"DOC_NAME", "DR BROWN"},
                 {"FIRST_NAME", "CAROL"}, {"SVC_DESC", "Stitches"}, {"PATIENT_ACCOUNT", "ACCT 22"},
                 {"SVC_CHG", "60.00"}, {"PROV_AMT_DUE", "60.00"}, {"SVC_AGE", "45"}, {"RECD_INS", "2"},
                 {"TOWARDS_DEDUCT1", "15.00"}});
        service({{"PATK1", "EVE-1"}, {"DR_SERVICE_DATE", "12212026"}, {"DOC_NAME", "DR ADAMS"},
                 {"FIRST_NAME", "EVE"}, {"SVC_DESC", "Flu shot"}, {"PATIENT_ACCOUNT", "ACCT 44"},
                 {"SVC_CHG", "90.00"}, {"PROV_AMT_DUE", "45.00"}, {"SVC_AGE", "90"}, {"RECD_INS", "2"},
                 {"PAID_PROV_AMT1", "25.00"}, {"PAID_PROV_AMT2", "20.00"}, {"PAID_YOU_AMT1", "6.00"},
                 {"TOWARDS_DEDUCT3", "5.00"}});
        add(RPT_PAYMENT, {{"PATK1", "CAROL-1"}, {"PAYMENT_DATE", "06152026"}, {"CHECK_NUM", "000555"},
                          {"PAYMENT_AMOUNT", "20.00"}, {"PAYMENT_FULL_AMT", "200.00"}, {"PAYMENT_DESC", "Co-pay"}});
        add(RPT_PAYMENT, {{"PATK1", "CAROL-1"}, {"PAYMENT_DATE", "07012026"}, {"CHECK_NUM", "000600"},
                          {"PAYMENT_AMOUNT", "10.00"}, {"PAYMENT_FULL_AMT", "200.00"},
                          {"PAYMENT_DESC", "Second part"}});
        add(RPT_FAMILY, {{"FIRST_NAME", "Bob"}, {"BIRTH_DATE", "010190"}});
        rpt_close_files();
    }

    // Adds a service with its keys (with in_key_index false, not in
    // PATIEN1.K1); its record number.
    static int32_t service(const field_values& values, bool in_key_index = true) {
        if (in_key_index) return add(RPT_PATIENT, values);
        rpt_clear_record(RPT_PATIENT);
        std::memset(rpt_files[RPT_PATIENT].record, 0, 4);
        for (const auto& [name, text] : values) set_field(RPT_PATIENT, name, text);
        int32_t record = 0;
        rec_add(rpt_files[RPT_PATIENT].data.get(), &record, rpt_files[RPT_PATIENT].record);
        EXPECT_EQ(eng_ok, 1);
        for (int i = 2; i <= RPT_INDEX_COUNT; ++i) {
            char key[RPT_KEY_BUFFER];
            rpt_key_text(key, RPT_PATIENT, i);
            idx_add_key(rpt_index_block(RPT_PATIENT, i), record, key);
            EXPECT_EQ(eng_ok, 1);
        }
        return record;
    }

    // Stores the text as the NOTES of the PATIEN1 record.
    static void notes(int32_t record, const std::string& text) {
        rec_file_block* data = rpt_files[RPT_PATIENT].data.get();
        std::vector<uint8_t> buffer(RPT_PATIENT_LENGTH);
        rec_get(data, record, buffer.data());
        std::string padded = text + std::string(size_t(memo_text_length(50)) - text.size(), ' ');
        char* field = reinterpret_cast<char*>(buffer.data()) + rpt_field_offset(RPT_PATIENT, "NOTES");
        memo_store_chain(data, field, padded.c_str(), int(padded.size()));
        rec_put(data, record, buffer.data());
        ASSERT_EQ(eng_error_latched, 0);
    }

    // The environment of a run in dir: headless, LPT1 into dir/lpt1.out
    // (a ready printer), the screen files on K:.
    std::vector<std::string> run_env(const std::string& dir) const {
        std::vector<std::string> env = test_support::headless_env(dir);
        env.push_back("QK_LPT1=" + dir + "/lpt1.out");
        env.push_back("QK_LPT1_STATUS=ready");
        env.push_back(std::string("QK_DRIVES=C=/;K=") + REPORTS_DATA_DIR);
        env.push_back("QKPATH=K:\\");
        return env;
    }
    // A run with its keys, screens and LPT1 in dir, in the current
    // directory cwd (empty: dir too).
    test_support::spawn_request request(const report_program& p, const std::string& dir,
                                        const std::string& keys, const std::string& cwd = "") const {
        test_support::write_file(dir + "/keys", keys);
        test_support::spawn_request r;
        r.words = {LAUNCH_PROGRAM, "-o", "TEST", "-l", "5", p.path, test_support::dos_form(root + "/DATA")};
        r.env = run_env(dir);
        r.directory = cwd.empty() ? dir : cwd;
        r.stdout_path = dir + "/stdout";
        r.stderr_path = dir + "/stderr";
        return r;
    }
    // Runs the program in the scratch directory; its exit code.
    int run(const report_program& p, const std::string& keys) {
        return test_support::run_program(request(p, root, keys));
    }
    // A scratch directory of its own for a station, in the test's.
    std::string station_dir(const std::string& name) const {
        const std::string dir = root + "/" + name;
        std::filesystem::create_directory(dir);
        return dir;
    }
    // The keys of a printed run: the report option with the key that
    // leaves it (empty: Enter, the option as it stands; a one-digit field
    // is left by its digit), LPT1, the page length, F10, Y to the printer
    // question and a key at "No More Data".
    static std::string print_keys(const report_program& p, const std::string& option,
                                  const std::string& length) {
        std::string keys = p.has_option ? (option.empty() ? "<Enter>" : option) : "";
        return keys + "LPT1<Enter>" + length + "<F10><Wait 1000><Enter><Wait 1000><Enter>";
    }

    // The pages of an expected file: each page's lines up to a line
    // "=== end of page ===", the rest of the page blank; every line ends in
    // CR LF.
    static std::string expected_pages(const std::string& name, int length) {
        const std::vector<std::string> lines =
            test_support::lines_of(test_support::read_file(std::string(EXPECTED_DIR) + "/" + name));
        EXPECT_FALSE(lines.empty()) << name;
        std::string out;
        int on_page = 0;
        for (const std::string& line : lines) {
            if (line == "=== end of page ===") {
                EXPECT_LE(on_page, length) << name;
                for (; on_page < length; ++on_page) out += "\r\n";
                on_page = 0;
                continue;
            }
            out += line + "\r\n";
            ++on_page;
        }
        return out;
    }
};
