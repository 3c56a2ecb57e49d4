// Scratch directories for the DOS service tests; DosScratch maps one as D:.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_drive.h"

using test_support::scratch_dir;

class DosScratch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(drive.enter());
        root = drive.path();
    }
    void TearDown() override { drive.leave(); }
    // Writes a Linux file below the scratch root.
    void touch(const std::string& rel, const std::string& content = "") {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel) << content;
    }
    std::string read_linux(const std::string& rel) {
        std::ifstream in(root + "/" + rel);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    test_support::scratch_drive drive{"qk-dos"};
    std::string root;
};
