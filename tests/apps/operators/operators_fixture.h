// A station directory for whole runs of QK_PASW: a copy of the program (its
// settings file lives beside it), a data directory, runs through the
// launcher with a shared block for an operator and a level, readers of the
// screen dumps and of the operator file's bytes, and the logon over the
// operator file the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "apps/operators/operator_set.h"
#include "forms/logon.h"
#include "platform/dos_file.h"
#include "tests/support/process_helpers.h"
#include "utilrt/engine/engine_start.h"

namespace operators_test {

using namespace test_support;

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One operator record as it lies on disk.
struct disk_operator {
    int32_t status;
    std::string name;      // 8 characters
    std::string password;  // 8 scrambled bytes
    char level;
};

class Station : public ::testing::Test {
protected:
    void SetUp() override {
        static bool engine_started = false;
        if (!engine_started) {
            ut::eng_init();
            engine_started = true;
        }
        char dir[] = "/tmp/qk_pasw.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        ::mkdir(data_dir().c_str(), 0700);
        ASSERT_EQ(std::system(("cp '" + std::string(QK_PASW_PROGRAM) + "' '" + program() + "'").c_str()), 0);
    }

    void TearDown() override {
        if (!HasFailure()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    std::string program() const { return dir_ + "/QK_PASW"; }
    std::string data_dir() const { return dir_ + "/data"; }
    std::string data_file() const { return data_dir() + "/QK_PASW.PWD"; }
    std::string index_file() const { return data_dir() + "/QK_PASW.PK1"; }
    std::string screens(const std::string& station) const { return dir_ + "/" + station; }

    // A menu in the station directory in place of the program's own: the
    // program's menu with every item open to level 0 (a menu file can be
    // edited by anyone who can write it).
    void open_menu_to_everyone() {
        std::string source = read_file(QK_PASW_MENU_SOURCE);
        for (size_t at; (at = source.find("    level 9\n")) != std::string::npos;) source.erase(at, 12);
        write_file(dir_ + "/QK_PASW.QMU.src", source);
        const std::string command = std::string("'") + QKFILE_PROGRAM + "' build '" + dir_ + "/QK_PASW.QMU.src' '" +
                                    dir_ + "/QK_PASW.QMU' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        menu_dir_ = dir_;
    }

    struct run_options {
        std::string operator_name = "CHIEF";
        int level = 9;
        std::string station = "s1";
        bool virtual_clock = true;
    };

    // Starts a station through the launcher, headless with the key script.
    pid_t start(const std::string& script, const run_options& options) {
        const std::string dir = screens(options.station);
        ::mkdir(dir.c_str(), 0700);
        write_file(dir + "/keys", script);
        std::vector<std::string> env = {"QK_KEYS=" + dir + "/keys", "QK_SCREEN=" + dir,
                                        "QK_TONES=" + dir + "/tones", "PATH=/usr/bin:/bin", "HOME=" + dir_,
                                        "QKPATH=" + dos_form(menu_dir_.empty() ? QK_PASW_DATA : menu_dir_) + ";" +
                                            dos_form(QK_PASW_DATA) + ";" + dos_form(QK_UTILITY_DATA)};
        if (options.virtual_clock) env.push_back("QK_NOW=2026-12-31 10:00:00");
        spawn_request request;
        request.words = {QK_LAUNCH_PROGRAM, "-o", options.operator_name, "-l", std::to_string(options.level),
                         "-p", "QK_PASW", "--", program(), dos_form(data_dir())};
        request.env = env;
        request.stderr_path = dir + "/stderr";
        request.directory = dir_;
        return spawn_program(request);
    }

    // The station's exit code; one still running after the seconds (a
    // script that lost its way) is killed and the test fails.
    static int wait_for(pid_t pid, int seconds = 60) { return test_support::wait_exit_within(pid, seconds); }

    int run(const std::string& script, const run_options& options) { return wait_for(start(script, options)); }
    int run(const std::string& script) { return run(script, run_options{}); }

    bool wait_for_dump(const std::string& name, const std::string& station, double seconds = 20) {
        return wait_until([&] { return !read_file(screens(station) + "/" + name + ".txt").empty(); },
                          int(seconds * 100), std::chrono::milliseconds(10));
    }

    std::string screen(const std::string& name, const std::string& station = "s1") {
        return read_file(screens(station) + "/" + name + ".txt");
    }

    // The record window's row on a screen: "OPERATOR ANN       SECURITY LEVEL 5".
    std::string record_row(const std::string& name, const std::string& station = "s1") {
        std::vector<std::string> rows = lines_of(screen(name, station));
        if (rows.size() < 12) return "";
        std::string row = rows[11];
        const size_t at = row.find("OPERATOR");
        return at == std::string::npos ? row : row.substr(at);
    }

    std::vector<disk_operator> records() {
        const std::string bytes = read_file(data_file());
        std::vector<disk_operator> out;
        for (size_t at = PWD_RECORD_SIZE; at + PWD_RECORD_SIZE <= bytes.size(); at += PWD_RECORD_SIZE) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
            disk_operator r;
            r.status = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
            r.name = std::string(reinterpret_cast<const char*>(p + 5), 8);
            r.password = std::string(reinterpret_cast<const char*>(p + 14), 8);
            r.level = char(p[23]);
            out.push_back(r);
        }
        return out;
    }

    // The live operators by name (blanks cut) with their level digits.
    std::map<std::string, char> live() {
        std::map<std::string, char> out;
        for (const disk_operator& r : records()) {
            if (r.status != 0) continue;
            std::string name = r.name;
            while (!name.empty() && name.back() == ' ') name.pop_back();
            out[name] = r.level;
        }
        return out;
    }

    // The logon the menu program runs, over the operator file: the level the
    // name and password log on with, or -1 when they do not.
    int logon(const std::string& name, const std::string& password) {
        char typed_name[PWD_NAME_LENGTH];
        char typed_password[SEC_PASSWORD_LENGTH];
        for (size_t i = 0; i < PWD_NAME_LENGTH; ++i) typed_name[i] = i < name.size() ? name[i] : ' ';
        for (size_t i = 0; i < SEC_PASSWORD_LENGTH; ++i) typed_password[i] = i < password.size() ? password[i] : ' ';
        const int16_t handle = sec_open_operator_file(dos_form(data_file()).c_str());
        sec_logon_match match{};
        const bool ok = sec_match_logon(typed_name, typed_password, sec_master_password{}, handle, &match, nullptr);
        if (handle >= 0) dos_close(handle);
        return ok ? match.level : -1;
    }

    // Writes an operator file set in the process, as the program keeps it.
    void seed(void (*fill)()) {
        ASSERT_TRUE(pw_set_names(dos_form(data_dir()).c_str(), "QK_PASW"));
        std::vector<pw_dropped> dropped;
        ASSERT_EQ(pw_open_files(&dropped), PW_OPEN_OK);
        fill();
        pw_close_files();
    }

    std::string dir_;
    std::string menu_dir_;
};

// Script pieces: the menu bar's hot letters.
const std::string QUIT = "<Alt-X><Enter>";
inline std::string add_keys(const std::string& name, const std::string& level) {
    return "A" + name + "<Enter>" + level + "<F10>";
}
inline std::string password_keys(const std::string& password) {
    return "S" + password + "<Enter>" + password + "<Enter>";
}

}  // namespace operators_test
