// A scratch directory mapped as drive D: (and made current), a fresh
// engine state in shared or exclusive mode, and helpers to look at files
// byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/page_cache.h"
#include "platform/dos_fault.h"
#include "platform/dos_path.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qk-eng-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dos_path_reset(("C=/;D=" + root).c_str());
        ASSERT_EQ(dos_select_drive(3), 0);
        ASSERT_EQ(dos_change_dir("D:\\"), 0);
        if (std::freopen("/dev/null", "r", stdin) == nullptr) FAIL();
        eng_init();
        reset_engine(false);
    }
    void TearDown() override {
        dos_fault_set(nullptr);
        dos_path_reset(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void reset_engine(bool shared) {
        eng_clear_error();
        eng_ok = 1;
        eng_shared_mode = shared ? 1 : 0;
        eng_accept_other_size = 0;
        eng_retry_pause_ms = 0;
        eng_index_retries = 1000;
        eng_data_retries = 1000;
        eng_fatal_hook = nullptr;
        idx_cache_init(eng_profile_active->cache_slots);
    }
    std::vector<uint8_t> bytes(const std::string& rel) const {
        std::ifstream in(root + "/" + rel, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void write_bytes(const std::string& rel, const std::vector<uint8_t>& content) const {
        std::ofstream out(root + "/" + rel, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }
    std::string text(const std::string& rel) const {
        std::ifstream in(root + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int32_t le32(const std::vector<uint8_t>& b, size_t at) {
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<uint32_t>(b[at + 3]) << 24);
    }
    std::string root;
};

// A record of the given length: status word 0, then the text, zero-filled.
inline std::vector<uint8_t> make_record(int length, const std::string& text) {
    std::vector<uint8_t> record(static_cast<size_t>(length), 0);
    for (size_t i = 0; i < text.size() && 4 + i < record.size(); ++i) {
        record[4 + i] = static_cast<uint8_t>(text[i]);
    }
    return record;
}
