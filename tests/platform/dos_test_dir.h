// A scratch directory mapped as drive D: for the DOS service tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_path.h"

class DosScratch : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qk-dos-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dos_path_reset(("C=/;D=" + root).c_str());
        ASSERT_EQ(dos_select_drive(3), 0);
        ASSERT_EQ(dos_change_dir("D:\\"), 0);
    }
    void TearDown() override {
        dos_path_reset(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Writes a Linux file below the scratch root.
    void touch(const std::string& rel, const std::string& content = "") {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel) << content;
    }
    std::string read_linux(const std::string& rel) {
        std::ifstream in(root + "/" + rel);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string root;
};
