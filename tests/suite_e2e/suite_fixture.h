// The suite as a station runs it, headless: the sample run script
// (apps/menu/data/run-sample.sh) on a scratch practice, with a copy of ZN
// of the test's own (its settings file ZN.CFG and operator file ZN.PWD
// beside it), the block files in the test's session directory, and the
// keys of a whole run as one stream (QK_KEYS with QK_KEYS_AT), so that the
// programs the outer loop starts in turn take the keys one after another.
#pragma once

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "tests/apps/menu/zn_fixture.h"
#include "tests/support/sample_run.h"

namespace suite_test {

using namespace test_support;

// The keys that print a report on LPT1 from its options window: the
// report option (when it has one) as it stands, LPT1, 30 lines a page,
// F10, and a key at each of the two questions that follow.
inline std::string print_keys(bool has_option) {
    return std::string(has_option ? "<Enter>" : "") + "LPT1<Enter> 30<F10><Wait 1000><Enter><Wait 1000><Enter>";
}

// A family member added in KINREC, with a moment for the list to settle.
inline std::string add_member_keys(const std::string& name, const std::string& birth) {
    return "<Ins>" + name + "<Enter>" + birth + "<F10><Wait 300><F2>";
}

// Logs CHIEF on with the sample master password.
constexpr char CHIEF_LOGON[] = "<Alt-L>CHIEF<Enter>CHANGEME<Enter>";
// Ends KINREC, QK_PASW and the like (Alt-X, then Enter at the question).
constexpr char QUIT[] = "<Alt-X><Enter>";

class SuiteRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.path.empty());
        ASSERT_TRUE(lay_out_sample_run(root(), ZN_PROGRAM));
        // A small sample, so that the reports' pages can be read through.
        spawn_request sample;
        sample.words = {SAMPLE_PROGRAM, data_dir(), "--services", "12"};
        sample.env = {"QK_KEYS=/dev/null", "QK_NOW=2026-12-31 10:00:00", "PATH=/usr/bin:/bin"};
        sample.stdout_path = root() + "/sample.out";
        ASSERT_EQ(run_program(sample), 0);
    }

    const std::string& root() const { return root_.path; }
    std::string data_dir() const { return root() + "/data"; }
    std::string station_dir(const std::string& station) const { return root() + "/" + station; }

    // Starts the sample run script for the station (its keys, screens,
    // key position and LPT1 in a directory of its own); its pid.
    pid_t start_station(const std::string& station, const std::string& keys) {
        spawn_request r = station_request(station, keys);
        r.words = {"/bin/sh", std::string(QK_SOURCE_DIR) + "/apps/menu/data/run-sample.sh", QK_BINARY_DIR,
                   data_dir()};
        r.env.push_back("ZN_PROGRAM=" + root() + "/bin/zn");
        r.directory = root();
        return spawn_program(r);
    }

    // Starts the station's outer loop itself, as the run script starts it
    // (once the script has gathered the suite and set the master
    // password): in the data directory, with ZN on Z:, the programs and
    // their files on P: and the data on S:; its pid.
    // With real_clock, the station runs on the real clock, so that its
    // <Wait> keys take real time.
    pid_t start_loop(const std::string& station, const std::string& keys, bool real_clock = false) {
        spawn_request r = station_request(station, keys);
        if (real_clock) std::erase_if(r.env, [](const std::string& e) { return e.rfind("QK_NOW=", 0) == 0; });
        r.words = {std::string(QK_BINARY_DIR) + "/tools/launcher/startzn", "--", root() + "/bin/zn", "S:\\OFFICE"};
        r.env.push_back("QK_DRIVES=C=/;Z=" + root() + "/bin;P=" + std::string(QK_BINARY_DIR) + "/suite;S=" + data_dir());
        r.env.push_back("QKPATH=P:\\");
        r.directory = data_dir();
        return spawn_program(r);
    }
    // The environment of a station: its keys, screens, key position and
    // LPT1 in a directory of its own, the block files in the test's.
    spawn_request station_request(const std::string& station, const std::string& keys) const {
        const std::string dir = station_dir(station);
        ::mkdir(dir.c_str(), 0700);
        write_file(dir + "/keys", keys);
        spawn_request r;
        r.env = {"QK_KEYS=" + dir + "/keys", "QK_KEYS_AT=" + dir + "/keys.at", "QK_SCREEN=" + dir,
                 "QK_NOW=2026-12-31 10:00:00", "QK_LPT1=" + dir + "/lpt1.out", "ZNSTN=" + station,
                 "XDG_RUNTIME_DIR=" + root() + "/run", "HOME=" + root(), "PATH=/usr/bin:/bin", "COMSPEC=/bin/sh"};
        r.stdout_path = dir + "/stdout";
        r.stderr_path = dir + "/stderr";
        return r;
    }
    std::string station_error(const std::string& station) const {
        return read_file(station_dir(station) + "/stderr");
    }

    std::vector<std::string> screen(const std::string& station, const std::string& name) const {
        return lines_of(read_file(station_dir(station) + "/" + name + ".txt"));
    }
    // The attribute (two hex digits) of the last cell of the text on the
    // screen dump (an item's first letter may be its hot letter); "" when
    // the dump does not show it.
    std::string attr_of(const std::string& station, const std::string& name, const std::string& text) const {
        const std::vector<std::string> rows = screen(station, name);
        const std::vector<std::string> attrs = lines_of(read_file(station_dir(station) + "/" + name + ".attr"));
        for (size_t r = 0; r < rows.size() && r < attrs.size(); ++r) {
            const size_t found = rows[r].find(text);
            if (found == std::string::npos || text.empty()) continue;
            const size_t at = found + text.size() - 1;
            // A box character takes three bytes of the text dump, one cell.
            size_t column = 0;
            for (size_t i = 0; i < at; ++i) column += (uint8_t(rows[r][i]) & 0xC0) != 0x80;
            return attrs[r].substr(column * 2, 2);
        }
        return "";
    }

    // The checker on every file of the practice's set and on ZN's operator
    // file (where there is one); its report, empty when all is sound.
    std::string check_files() const {
        std::string problems;
        std::vector<std::vector<std::string>> checks = {{"--set", "ALL", "S:\\"}};
        if (zn_test::exists(root() + "/bin/ZN.PWD")) checks.push_back({"--operators", "ZN", "Z:\\"});
        for (const std::vector<std::string>& args : checks) {
            spawn_request r;
            r.words = {DBCHECK_PROGRAM};
            r.words.insert(r.words.end(), args.begin(), args.end());
            r.env = {"QK_DRIVES=C=/;S=" + data_dir() + ";Z=" + root() + "/bin", "PATH=/usr/bin:/bin"};
            r.stdout_path = root() + "/dbcheck.out";
            r.stderr_path = root() + "/dbcheck.err";
            if (run_program(r) != 0) {
                problems += args[0] + " " + args[1] + ":\n" + read_file(r.stdout_path) + read_file(r.stderr_path);
            }
        }
        return problems;
    }

    // The live family members of KINREC1.DAT: first name (trailing blanks
    // cut) and birth date as stored.
    std::map<std::string, std::string> family_members() const {
        const std::string bytes = read_file(data_dir() + "/KINREC1.DAT");
        std::map<std::string, std::string> out;
        for (size_t at = 32; at + 32 <= bytes.size(); at += 32) {
            if (bytes.compare(at, 4, std::string(4, '\0')) != 0) continue;
            std::string name = bytes.substr(at + 11, 20);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
            out[name] = bytes.substr(at + 4, 6);
        }
        return out;
    }

    // The printed reports against the expected files, in turn: "" when all
    // agree, else where the first difference is.
    static std::string compare_printed(const std::string& printed, const std::vector<std::string>& expected) {
        std::string text;
        for (char c : printed) {
            if (c != '\r') text.push_back(c);
        }
        size_t at = 0;
        for (const std::string& name : expected) {
            const std::string want = read_file(std::string(EXPECTED_DIR) + "/" + name);
            if (want.empty()) return name + ": no expected file";
            if (text.compare(at, want.size(), want) != 0) {
                const std::vector<std::string> got_lines = lines_of(text.substr(at, want.size()));
                const std::vector<std::string> want_lines = lines_of(want);
                for (size_t i = 0; i < want_lines.size(); ++i) {
                    if (i >= got_lines.size() || got_lines[i] != want_lines[i]) {
                        return name + " line " + std::to_string(i + 1) + ": printed \"" +
                               (i < got_lines.size() ? got_lines[i] : "") + "\", expected \"" + want_lines[i] + "\"";
                    }
                }
                return name + ": differs";
            }
            at += want.size();
        }
        return at == text.size() ? "" : "more printed than expected: " + text.substr(at, 200);
    }

    int blocks_left() const { return zn_test::blocks_left(root() + "/run"); }

private:
    scratch_dir root_{"qk-suite"};
};

} // namespace suite_test
