// A station directory for whole runs of KINREC: a copy of the program (its
// settings file lives beside it), the menu and screen files it reads, a
// data directory, a shared block handed over as the menu program would,
// and readers of the screen dumps and of the data file's bytes.
#pragma once

#include "tests/support/process_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/shared_block.h"
#include "engine/file_check.h"
#include "menus/menu_file.h"
#include "platform/block_file.h"

extern char** environ;

namespace kinrec_test {

inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// The DOS form of a Linux path under the default drive map (C: is /).
inline std::string dos_path(const std::string& linux_path) {
    std::string out = "C:";
    for (char c : linux_path) out += c == '/' ? '\\' : c;
    return out;
}

// Security levels of the test menu's items.
struct menu_levels {
    uint8_t browse = 0;   // next, previous, first, last, search, layout, saver
    uint8_t change = 1;   // add, copy, edit
    uint8_t remove = 3;   // delete
};

// The main menu: a bar on row 25 with the commands, a sub-menu and quit.
inline std::vector<uint8_t> test_menu_file(const menu_levels& levels) {
    auto item = [](const std::string& text, char type, const std::string& target, uint8_t level) {
        mnu_encoded_item e;
        e.item.text = text;
        e.item.type = type;
        e.item.target = target;
        e.item.security = level;
        e.item.hot_position = 1;
        return e;
    };
    mnu_encoded_file file;
    file.head.version = 2;
    file.head.lines_needed = 25;
    file.head.background_char = ' ';
    file.head.background_attr = 0x07;
    auto colour = [](mnu_menu& m) {
        m.fill_attr = m.border_attr = m.item_attr = 0x70;
        m.unavailable_attr = 0x78;
        m.hot_attr = 0x74;
        m.highlight_attr = 0x0F;
    };
    mnu_encoded_menu bar;
    bar.menu.number = 1;
    bar.menu.bar = 1;
    colour(bar.menu);
    bar.items = {item("Next", 'P', "1", levels.browse),    item("Prev", 'P', "2", levels.browse),
                 item("Search", 'P', "3", levels.browse),  item("Add", 'P', "7", levels.change),
                 item("Edit", 'P', "6", levels.change),    item("Copy", 'P', "8", levels.change),
                 item("Delete", 'P', "9", levels.remove),  item("More", 'M', "2", levels.browse),
                 item("Quit", 'Q', "", levels.browse)};
    int column = 2;
    for (mnu_encoded_item& e : bar.items) {
        e.item.column = uint8_t(column);
        e.item.row = 1;
        column += int(e.item.text.size()) + 2;
    }
    bar.menu.x = 1;
    bar.menu.y = 25;
    bar.menu.width = uint8_t(column - 1);
    bar.menu.height = 1;
    mnu_encoded_menu more;
    more.menu.number = 2;
    more.menu.x = 40;
    more.menu.y = 18;
    more.menu.width = 12;
    more.menu.height = 4;
    colour(more.menu);
    const uint8_t single[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    std::memcpy(more.menu.border, single, 8);
    more.items = {item("First", 'P', "4", levels.browse), item("Last", 'P', "5", levels.browse),
                  item("Layout", 'P', "13", levels.browse), item("Saver", 'P', "12", levels.browse)};
    for (size_t i = 0; i < more.items.size(); ++i) {
        more.items[i].item.column = 2;
        more.items[i].item.row = uint8_t(i + 1);
    }
    file.menus = {bar, more};
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mnu_encode(file, &out, &error)) << error;
    return out;
}

inline const char* test_record_screen() {
    return "screen\n"
           "lines 25\n"
           "background \" \" 07\n"
           "window 1\n"
           "  at 21 5\n"
           "  size 34 10\n"
           "  fill 1E\n"
           "  border double\n"
           "  title 1 \" Family Members \"\n"
           "  text 1 1 1F \"First Name\"\n"
           "  text 23 1 1F \"Birth Date\"\n"
           "end\n";
}

inline const char* test_help_screen() {
    return "screen\n"
           "lines 25\n"
           "background \" \" 07\n"
           "window 1\n  at 10 10\n  size 40 2\n  fill 3F\n  border single\n"
           "  text 1 1 3F \"The family member's first name.\"\nend\n"
           "window 2\n  at 10 10\n  size 40 2\n  fill 3F\n  border single\n"
           "  text 1 1 3F \"The date of birth, six digits.\"\nend\n";
}

// One record of KINREC1.DAT as it lies on disk.
struct disk_record {
    int32_t status;
    std::string birth_date;  // six characters
    std::string first_name;  // twenty characters
};

class Station : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_kinrec.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        ::mkdir(data_dir().c_str(), 0700);
        // The shared blocks handed to the stations lie in a run directory
        // of the test's own, not in /tmp.
        ::mkdir(run_dir().c_str(), 0700);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        saved_runtime_ = runtime != nullptr ? std::optional<std::string>(runtime) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", run_dir().c_str(), 1);
        std::string copy = "cp '" + std::string(KINREC_PROGRAM) + "' '" + program() + "'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        write_bytes(dir_ + "/VOXA.MEN", test_menu_file(levels_));
        compile("KINREC.QKW", test_record_screen());
        compile("KINREC.QKH", test_help_screen());
    }

    void TearDown() override {
        for (uint32_t value : blocks_) block_file_remove(value);
        if (saved_runtime_) {
            setenv("XDG_RUNTIME_DIR", saved_runtime_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    void compile(const std::string& name, const std::string& source) {
        write_file(dir_ + "/" + name + ".src", source);
        std::string command = std::string("'") + QKFILE_PROGRAM + "' build '" + dir_ + "/" + name +
                              ".src' '" + dir_ + "/" + name + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << name;
    }

    void set_levels(const menu_levels& levels) {
        levels_ = levels;
        write_bytes(dir_ + "/VOXA.MEN", test_menu_file(levels_));
    }

    std::string program() const { return dir_ + "/KINREC"; }
    std::string run_dir() const { return dir_ + "/run"; }
    std::string data_dir() const { return dir_ + "/data"; }
    std::string data_file() const { return data_dir() + "/KINREC1.DAT"; }
    std::string index_file() const { return data_dir() + "/KINREC1.K1"; }
    std::string screens(const std::string& station) const { return dir_ + "/" + station; }

    // A shared block for a run, as the menu program hands it over.
    std::string make_block(int level) {
        uint32_t value = 0;
        uint8_t* block = nullptr;
        EXPECT_EQ(block_file_create(&value, &block), 0);
        blocks_.push_back(value);
        gv_init_block(block, "KINREC");
        uint8_t* record = block + GV_HEADER_SIZE;
        gv_set_text(record + GV_OPERATOR, GV_OPERATOR_WIDTH, "ANN");
        record[GV_LEVEL] = uint8_t(level);
        char address[9];
        gv_encode_address(address, value);
        return std::string("QKGV") + address;
    }

    struct run_options {
        int level = 9;
        bool from_menu = true;
        std::vector<std::string> args;           // in place of the data directory
        std::vector<std::string> env;
        bool virtual_clock = true;
        std::string station = "s1";
        // Pause between two tries that meet another station's lock: 0 in
        // single-station runs; several stations keep the engine's spacing.
        std::string retry_ms = "0";
    };

    // Starts a station headless with the key script; returns its pid.
    pid_t start(const std::string& script, const run_options& options) {
        std::string dir = screens(options.station);
        ::mkdir(dir.c_str(), 0700);
        write_file(dir + "/keys", script);
        std::vector<std::string> env = {"QK_KEYS=" + dir + "/keys", "QK_SCREEN=" + dir,
                                        "QK_TONES=" + dir + "/tones", "QK_ENG_RETRY_MS=" + options.retry_ms,
                                        "PATH=/usr/bin:/bin", "HOME=" + dir_, "XDG_RUNTIME_DIR=" + run_dir()};
        if (options.virtual_clock) env.push_back("QK_NOW=2026-12-31 10:00:00");
        env.insert(env.end(), options.env.begin(), options.env.end());
        std::vector<std::string> args = {program()};
        if (options.args.empty()) {
            args.push_back(dos_path(data_dir()));
        } else {
            args.insert(args.end(), options.args.begin(), options.args.end());
        }
        if (options.from_menu) args.push_back(make_block(options.level));
        std::vector<char*> envp, argv;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The station's exit code; one still running after the seconds (a
    // script that lost its way) is killed and the test fails.
    static int wait_for(pid_t pid, int seconds = 60) { return test_support::wait_exit_within(pid, seconds); }

    int run(const std::string& script, const run_options& options) {
        return wait_for(start(script, options));
    }
    int run(const std::string& script) { return run(script, run_options{}); }

    // Waits (at most the seconds) until the station has written the dump.
    bool wait_for_dump(const std::string& name, const std::string& station, double seconds = 20) {
        const std::string path = screens(station) + "/" + name + ".txt";
        for (int i = 0; i < int(seconds * 100); ++i) {
            if (exists(path)) return true;
            ::usleep(10000);
        }
        return false;
    }

    std::vector<std::string> screen(const std::string& name, const std::string& station = "s1") {
        return lines_of(read_file(screens(station) + "/" + name + ".txt"));
    }
    std::string screen_text(const std::string& name, const std::string& station = "s1") {
        return read_file(screens(station) + "/" + name + ".txt");
    }
    std::string tones(const std::string& station = "s1") {
        return read_file(screens(station) + "/tones");
    }

    std::vector<disk_record> records() {
        std::string bytes = read_file(data_file());
        std::vector<disk_record> out;
        for (size_t at = 32; at + 32 <= bytes.size(); at += 32) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
            disk_record r;
            r.status = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                               uint32_t(p[3]) << 24);
            r.birth_date = std::string(reinterpret_cast<const char*>(p + 4), 6);
            r.first_name = std::string(reinterpret_cast<const char*>(p + 11), 20);
            out.push_back(r);
        }
        return out;
    }

    // The live records' first names (trailing blanks cut) and birth dates;
    // a name that two live records hold fails the test (names are keys).
    std::map<std::string, std::string> live() {
        std::map<std::string, std::string> out;
        for (const disk_record& r : records()) {
            if (r.status != 0) continue;
            std::string name = r.first_name;
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (!out.emplace(name, r.birth_date).second) ADD_FAILURE() << "two live records of " << name;
        }
        return out;
    }
    // How many live records hold the first name.
    int live_count(const std::string& first_name) {
        int count = 0;
        for (const disk_record& r : records()) {
            std::string name = r.first_name;
            while (!name.empty() && name.back() == ' ') name.pop_back();
            count += r.status == 0 && name == first_name;
        }
        return count;
    }

    chk_report check() {
        return chk_check_files(dos_path(data_file()), 32, {{dos_path(index_file()), 20, false, 11}});
    }

    // The engine checker finds the file set sound.
    void expect_sound() {
        chk_report report = check();
        std::string problems;
        for (const chk_problem& p : report.problems) problems += p.text + "\n";
        EXPECT_TRUE(report.sound()) << problems;
    }

    std::string dir_;
    std::optional<std::string> saved_runtime_;
    menu_levels levels_;
    std::vector<uint32_t> blocks_;
};

// Keys that add a record with the given first name and birth date digits.
inline std::string add_keys(const std::string& name, const std::string& date) {
    return "<Ins>" + name + "<Enter>" + date + "<F10>";
}

inline bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace kinrec_test
