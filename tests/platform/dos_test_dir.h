// Scratch directories for the DOS service tests; DosScratch maps one as D:.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_path.h"

// A fresh directory under /tmp, removed with everything in it at the end.
struct scratch_dir {
    std::string path;
    explicit scratch_dir(const char* prefix) {
        std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
    }
    ~scratch_dir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
};

class DosScratch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        root = scratch.path;
        saved_cwd = std::filesystem::current_path();
        dos_path_reset(("C=/;D=" + root).c_str());
        ASSERT_EQ(dos_select_drive(3), 0);
        ASSERT_EQ(dos_change_dir("D:\\"), 0);
    }
    // The current directory of the current drive is the process's working
    // directory: it goes back before the scratch directory is removed.
    void TearDown() override {
        std::filesystem::current_path(saved_cwd);
        dos_path_reset(nullptr);
    }
    std::filesystem::path saved_cwd;
    // Writes a Linux file below the scratch root.
    void touch(const std::string& rel, const std::string& content = "") {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel) << content;
    }
    std::string read_linux(const std::string& rel) {
        std::ifstream in(root + "/" + rel);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    scratch_dir scratch{"qk-dos"};
    std::string root;
};
