// ZN run as a whole program, headless: a private directory with a copy of
// the program (its settings file ZN.CFG beside it), a data directory with
// a menu file made by the menu-file writer, a work directory for chain
// files, and a shared block handed over as the outer loop hands it.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/shared_block.h"
#include "menus/menu_file.h"
#include "platform/block_file.h"
#include "platform/loop_area.h"
#include "tests/support/process_helpers.h"
#include "tests/support/terminal_pane.h"

namespace zn_test {

using namespace test_support;

// menu() copies these eight bytes as they stand into every test menu's border field.
inline const uint8_t DOUBLE_BORDER[8] = {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9};

// An item of a test menu.
inline mnu_encoded_item item(int row, const std::string& text, char type, const std::string& target = "",
                             int level = 0, const std::string& key = "", int column = 2) {
    mnu_encoded_item e;
    e.item.column = uint8_t(column);
    e.item.row = uint8_t(row);
    e.item.security = uint8_t(level);
    // Hot positions count from 1, so an item with text has its first letter hot ("Lists" gives L);
    // 0 goes with an empty text, which has no letter to point at.
    e.item.hot_position = text.empty() ? 0 : 1;
    e.item.type = type;
    e.item.text = text;
    e.item.target = target;
    e.item.wait = 'N';
    // At most three characters are taken: a longer key is cut, and a shorter one leaves the
    // remaining places of key_code as the item was constructed.
    for (size_t i = 0; i < key.size() && i < 3; ++i) e.item.key_code[i] = key[i];
    return e;
}

// A boxed menu (or a bar) with its items.
inline mnu_encoded_menu menu(int number, int x, int y, int width, const std::string& title,
                             std::vector<mnu_encoded_item> items, bool bar = false) {
    mnu_encoded_menu m;
    m.menu.number = uint8_t(number);
    m.menu.x = int16_t(x);
    m.menu.y = int16_t(y);
    m.menu.width = uint8_t(width);
    int height = 0;
    for (const auto& i : items) height = std::max(height, int(i.item.row));
    // The box is as high as the largest item row, not the number of items: items on rows 1 and 3
    // give height 3, and a menu without items gives 0.
    m.menu.height = uint8_t(height);
    m.menu.fill_attr = 0x1F;
    m.menu.border_attr = 0x1E;
    std::memcpy(m.menu.border, DOUBLE_BORDER, 8);
    m.menu.title_position = 1;
    std::snprintf(m.menu.title, sizeof m.menu.title, "%s", title.c_str());
    m.menu.item_attr = 0x1F;
    // The tests read these attributes back through attr_at as two hex digits: "17" marks a closed
    // item, "70" the current one and "1F" an ordinary one. A change here has to be carried into
    // those comparisons.
    m.menu.unavailable_attr = 0x17;
    m.menu.hot_attr = 0x1E;
    m.menu.highlight_attr = 0x70;
    m.menu.bar = bar ? 1 : 0;
    m.items = std::move(items);
    return m;
}

inline std::vector<uint8_t> menu_file(std::vector<mnu_encoded_menu> menus) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.head.lines_needed = 25;
    f.menus = std::move(menus);
    std::vector<uint8_t> out;
    std::string error;
    // A refused menu is recorded as a test failure with the encoder's message, but the function
    // still returns, because a gtest ASSERT cannot be used in a function with a return value.
    EXPECT_TRUE(mnu_encode(f, &out, &error)) << error;
    return out;
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    write_file(path, std::string(bytes.begin(), bytes.end()));
}

inline bool exists(const std::string& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link counts as existing even when its target
    // does not.
    return lstat(path.c_str(), &st) == 0;
}

inline bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

// The first byte is the length and the text follows it: 3, 'A', 'N', 'N' gives "ANN". No
// terminator is looked for.
inline std::string counted(const uint8_t* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

// Everything under dir, as "path size" lines (to show nothing else was made).
inline std::string listing(const std::string& dir) {
    std::string out;
    // The cd makes the paths relative and the sort fixes their order, so listings taken before and
    // after a run can be compared as plain strings.
    FILE* p = popen(("cd '" + dir + "' && find . | sort").c_str(), "r");
    char line[512];
    while (p != nullptr && std::fgets(line, sizeof line, p) != nullptr) out += line;
    if (p != nullptr) pclose(p);
    return out;
}

// The block files left in a session directory (XDG_RUNTIME_DIR).
inline int blocks_left(const std::string& run_dir) {
    int n = 0;
    // A qkgv directory that was never made counts as no blocks; otherwise each name starting with
    // "gv-" adds 1.
    if (DIR* d = opendir((run_dir + "/qkgv").c_str())) {
        while (dirent* e = readdir(d)) n += std::strncmp(e->d_name, "gv-", 3) == 0;
        closedir(d);
    }
    return n;
}

// A test first writes its menu with write_menu, then calls run, then reads the results: screen and
// attr_at read the dumps, while level, restart, note and the like read the shared block. gtest
// makes a new instance for each test, so the directory and the blocks are not shared between
// tests.
class ZnRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char dir[] = "/tmp/qk_zn.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        for (const char* sub : {"/bin", "/data", "/work", "/out", "/run"}) ::mkdir((dir_ + sub).c_str(), 0700);
        // Block files and the private work directory live in the test's
        // own directory.
        ::setenv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
        ASSERT_EQ(std::system(("cp '" + std::string(ZN_PROGRAM) + "' '" + program() + "'").c_str()), 0);
    }

    void TearDown() override {
        // Blocks are removed whether the test passed or not; the directory goes only after a pass,
        // so a failed test leaves its keys, dumps and stderr to look at.
        for (uint32_t value : blocks_) block_file_remove(value);
        if (!HasFailure()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    std::string program() const { return dir_ + "/bin/zn"; }
    std::string data_dir() const { return dir_ + "/data"; }
    std::string work_dir() const { return dir_ + "/work"; }
    std::string out_dir() const { return dir_ + "/out"; }
    std::string settings_file() const { return dir_ + "/bin/ZN.CFG"; }

    void write_menu(const std::string& name, std::vector<mnu_encoded_menu> menus) {
        write_bytes(data_dir() + "/" + name, menu_file(std::move(menus)));
    }

    // A block for the run, with the operator and level; its bytes stay
    // readable after the run.
    std::string make_block(const std::string& op = "ANN", int level = 5) {
        uint32_t value = 0;
        EXPECT_EQ(block_file_create(&value, &block_), 0);
        // Each run with a block makes another one, and TearDown removes them all. block_ moves on
        // to the newest, so the readers below show the last run only.
        blocks_.push_back(value);
        gv_init_block(block_, "ZN");
        uint8_t* record = block_ + GV_HEADER_SIZE;
        gv_set_text(record + GV_OPERATOR, GV_OPERATOR_WIDTH, op.c_str());
        record[GV_LEVEL] = uint8_t(level);
        // The text is appended as a C string, so the nine bytes have to hold the encoded address
        // and its terminator.
        char address[9];
        gv_encode_address(address, value);
        block_argument_ = std::string("QKGV") + address;
        return block_argument_;
    }
    // Valid only after make_block: until then block_ is null, and a run without a block does not
    // set it.
    uint8_t* record() const { return block_ + GV_HEADER_SIZE; }
    int level() const { return record()[GV_LEVEL]; }
    std::string operator_name() const { return counted(record() + GV_OPERATOR); }
    std::string handed_program() const { return counted(record() + GV_RUN_PROGRAM); }
    std::string run_tail() const { return counted(record() + GV_RUN_TAIL); }
    std::string restart() const { return counted(record() + GV_RESTART); }
    loop_note note() const { return loop_note_read(block_); }

    struct run_options {
        std::vector<std::string> args{"-"};  // before the block argument
        bool with_block = true;
        int level = 5;
        std::string station;
        std::vector<std::string> env;
        std::string directory;  // default: the data directory
    };

    // Runs ZN with the keys; its exit code.
    int run(const std::string& keys, run_options o) {
        // The key script is replaced on each run, but nothing here clears earlier dumps, so a
        // second run in one test is clearer with dump names of its own.
        write_file(out_dir() + "/keys", keys);
        std::vector<std::string> words{program()};
        words.insert(words.end(), o.args.begin(), o.args.end());
        // The block argument goes after all the others. The operator is ANN here whatever level
        // the options give.
        if (o.with_block) words.push_back(make_block("ANN", o.level));
        std::vector<std::string> env = {"QK_KEYS=" + out_dir() + "/keys", "QK_SCREEN=" + out_dir(),
                                        "QK_NOW=2026-12-31 10:00:00", "QK_TONES=" + out_dir() + "/tones",
                                        "PATH=/usr/bin:/bin", "ESPATH=" + dos_form(work_dir()) + "\\",
                                        "COMSPEC=/bin/sh", "XDG_RUNTIME_DIR=" + dir_ + "/run"};
        // An empty station adds no ZNSTN entry at all, rather than one with an empty value.
        if (!o.station.empty()) env.push_back("ZNSTN=" + o.station);
        env.insert(env.end(), o.env.begin(), o.env.end());
        spawn_request r;
        r.words = words;
        r.env = env;
        r.stdout_path = out_dir() + "/stdout";
        r.stderr_path = out_dir() + "/stderr";
        r.directory = o.directory.empty() ? data_dir() : o.directory;
        return run_program(r);
    }
    // A separate overload because compilers reject run_options{} as a default argument inside the
    // enclosing class, where its member initialisers are not yet usable.
    int run(const std::string& keys) { return run(keys, run_options{}); }

    std::vector<std::string> screen(const std::string& name) const {
        // Screen row n is element n - 1, so the bottom row of 25 is element 24.
        return lines_of(read_file(out_dir() + "/" + name + ".txt"));
    }
    std::vector<std::string> attrs(const std::string& name) const {
        return lines_of(read_file(out_dir() + "/" + name + ".attr"));
    }
    // The attribute of the cell at column, row (from 1) of a dump.
    std::string attr_at(const std::string& name, int column, int row) const {
        const auto a = attrs(name);
        if (size_t(row) > a.size()) return "";
        // Each cell takes two hex digits, so column 33 starts at offset 64. A row below the dump
        // gives "", but a column beyond the row's end makes substr throw.
        return a[size_t(row - 1)].substr(size_t(column - 1) * 2, 2);
    }

    std::string dir_;
    uint8_t* block_ = nullptr;
    std::string block_argument_;
    std::vector<uint32_t> blocks_;
};

} // namespace zn_test
