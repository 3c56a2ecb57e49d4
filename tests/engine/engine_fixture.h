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

#include "base/keyboard.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/page_cache.h"
#include "platform/dos_fault.h"
#include "platform/dos_path.h"
#include "platform/video.h"
#include "tests/support/scratch_drive.h"

#include <deque>
#include <functional>

// Keys for the engine's questions and reports: the tests queue them; an
// empty queue answers 'A', so that a question nobody expected ends the
// program instead of waiting. Each read first runs on_key_read (it may
// look at the screen or release a lock).
struct test_keys {
    static std::deque<uint8_t>& queue() {
        static std::deque<uint8_t> keys;
        return keys;
    }
    static std::function<void()>& on_key_read() {
        static std::function<void()> hook;
        return hook;
    }
    static uint8_t read() {
        if (on_key_read()) on_key_read()();
        if (queue().empty()) return 'A';
        uint8_t key = queue().front();
        queue().pop_front();
        return key;
    }
};

// Row (0-based) of screen memory as text, trailing blanks cut.
inline std::string screen_row(int row) {
    const uint8_t* cells = bios_screen_memory() + static_cast<size_t>(row) * BIOS_COLUMNS * 2;
    std::string text;
    for (int c = 0; c < BIOS_COLUMNS; ++c) text += static_cast<char>(cells[2 * c]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(drive.enter());
        root = drive.path();
        if (std::freopen("/dev/null", "r", stdin) == nullptr) FAIL();
        eng_init();
        kbd_read_hook = test_keys::read;
        test_keys::queue().clear();
        test_keys::on_key_read() = nullptr;
        reset_engine(false);
    }
    void TearDown() override {
        dos_fault_set(nullptr);
        drive.leave();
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
        eng_next_handle = eng_profile_active->first_moved_handle;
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
    test_support::scratch_drive drive{"qk-eng"};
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

#include "engine/file_check.h"

// Every problem the checker finds, one a line ("" when sound).
inline std::string check_problems(const std::string& data, int record_length,
                                  const std::vector<chk_index_def>& indexes) {
    chk_report report = chk_check_files(data, record_length, indexes);
    std::string out;
    for (const chk_problem& p : report.problems) {
        out += std::string(chk_kind_name(p.kind)) + ": " + p.text + "\n";
    }
    return out;
}
