// What the KINREC data tests share: reading a whole file, a scratch
// directory per test, and the checker's verdict on a family-member file set.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/file_check.h"
#include "platform/dos_path.h"

// The whole of a file as bytes in a string (empty when it cannot be read).
inline std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch directory of its own for each test, removed afterwards.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qk-kinrec-data-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override {
        dos_path_reset(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // KINREC1.DAT (32-byte records) and KINREC1.K1 (the 20-character first
    // name at byte 11) in dir are sound and hold that many live records.
    static void expect_sound_file_set(const std::string& dir, int live) {
        dos_path_reset(("C=/;D=" + dir).c_str());
        const chk_report report = chk_check_files("D:\\KINREC1.DAT", 32, {{"D:\\KINREC1.K1", 20, false, 11}});
        for (const chk_problem& p : report.problems) ADD_FAILURE() << chk_kind_name(p.kind) << ": " << p.text;
        EXPECT_EQ(report.live, live);
        ASSERT_EQ(report.indexes.size(), 1u);
        EXPECT_EQ(report.indexes[0].keys, live);
    }
    std::string root;
};
