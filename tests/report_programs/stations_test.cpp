// Several stations as real processes on the practice's directory: two
// print OVERPAID and OVERDUE at the same time while a third is changing a
// family member with KINREC. All three finish, both reports come out whole,
// and the engine's checker finds the files sound.
#include <unistd.h>

#include "engine/file_check.h"
#include "tests/report_programs/report_programs_fixture.h"

namespace {

class ReportStations : public ReportProgram {
protected:
    // KINREC on the practice's directory, on the real clock, with its
    // screen, menu and help files from the build tree.
    pid_t start_kinrec(const std::string& dir, const std::string& keys) {
        test_support::write_file(dir + "/keys", keys);
        test_support::spawn_request r;
        r.words = {LAUNCH_PROGRAM, "-o", "TEST", "-l", "5", KINREC_PROGRAM,
                   test_support::dos_form(root + "/DATA") + "\\"};
        r.env = {"QK_KEYS=" + dir + "/keys", "QK_SCREEN=" + dir, "QK_TONES=" + dir + "/tones",
                 "PATH=/usr/bin:/bin", std::string("QK_DRIVES=C=/;K=") + KINREC_DATA_DIR, "QKPATH=K:\\"};
        r.directory = dir;
        r.stdout_path = dir + "/stdout";
        r.stderr_path = dir + "/stderr";
        return test_support::spawn_program(r);
    }
    std::string problems() const {
        const std::string data = test_support::dos_form(root + "/DATA") + "\\";
        std::string out;
        auto check = [&](const char* file, int length, const std::vector<chk_index_def>& indexes) {
            for (const chk_problem& p : chk_check_files(data + file, length, indexes).problems)
                out += std::string(file) + " " + chk_kind_name(p.kind) + ": " + p.text + "\n";
        };
        auto offset = [](int file, const char* field) { return rpt_field_offset(file, field); };
        // Service 2 shares service 1's PATK1 and so has no key in
        // PATIEN1.K1: that index is not cross-checked.
        check("PATIEN1.DAT", RPT_PATIENT_LENGTH,
              {{data + "PATIEN1.K1", 32, false, -1},
               {data + "PATIEN1.K2", 30, true, offset(RPT_PATIENT, "DOC_NAME")},
               {data + "PATIEN1.K3", 20, true, offset(RPT_PATIENT, "FIRST_NAME")},
               {data + "PATIEN1.K4", 8, true, offset(RPT_PATIENT, "DR_SERVICE_DATE")}});
        check("PATIEN2.DAT", RPT_PAYMENT_LENGTH,
              {{data + "PATIEN2.K1", 40, false, -1},
               {data + "PATIEN2.K2", 30, true, offset(RPT_PAYMENT, "DOC_NAME")},
               {data + "PATIEN2.K3", 20, true, offset(RPT_PAYMENT, "FIRST_NAME")},
               {data + "PATIEN2.K4", 8, true, offset(RPT_PAYMENT, "DR_SERVICE_DATE")}});
        check("KINREC1.DAT", RPT_FAMILY_LENGTH,
              {{data + "KINREC1.K1", 20, false, offset(RPT_FAMILY, "FIRST_NAME")}});
        return out;
    }
};

TEST_F(ReportStations, TwoPrintWhileAThirdChangesAFamilyMember) {
    // KINREC holds Bob in its edit screen while the reports run, then
    // renames him.
    const std::string k = station_dir("kinrec");
    const pid_t kinrec = start_kinrec(k, "<Ctrl-Enter><Dump editing><Wait 3000><F5>amy<F10><Dump stored><Alt-X>y<Enter>");
    ASSERT_TRUE(test_support::wait_until([&] { return std::filesystem::exists(k + "/editing.txt"); }, 400))
        << test_support::read_file(k + "/stderr");

    const report_program& overpaid = program_named("OVERPAID");
    const report_program& overdue = program_named("OVERDUE");
    // Both in the same current directory, each sorting into a TEMP1.IDX
    // of its own there.
    const std::string a = station_dir("a"), b = station_dir("b"), here = station_dir("here");
    const pid_t first = test_support::spawn_program(request(overpaid, a, print_keys(overpaid, "", " 30"), here));
    const pid_t second =
        test_support::spawn_program(request(overdue, b, print_keys(overdue, "     30<Enter>", " 25"), here));
    EXPECT_EQ(test_support::wait_exit(first), 0) << test_support::read_file(a + "/stderr");
    EXPECT_EQ(test_support::wait_exit(second), 0) << test_support::read_file(b + "/stderr");
    EXPECT_EQ(test_support::wait_exit(kinrec), 0) << test_support::read_file(k + "/stderr");

    EXPECT_EQ(test_support::read_file(a + "/lpt1.out"), expected_pages("OVERPAID.txt", 30));
    EXPECT_EQ(test_support::read_file(b + "/lpt1.out"), expected_pages("OVERDUE.txt", 25));
    EXPECT_TRUE(std::filesystem::is_empty(here));
    EXPECT_NE(test_support::read_file(k + "/stored.txt").find("Amy"), std::string::npos)
        << test_support::read_file(k + "/stored.txt");
    EXPECT_EQ(problems(), "");
}

}  // namespace
