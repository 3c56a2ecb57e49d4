// A scratch directory mapped as drive D:, a fresh engine state, and the
// field editor's test screen with its scripted keys, for the memo tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/memo/memo_chain.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "tests/engine/engine_fixture.h"
#include "tests/forms/edit_screen_fixture.h"

// The engine fixture's start values, without its own screen and keys.
struct engine_reset : EngineTest {
    using EngineTest::reset_engine;
};

class MemoTest : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        ASSERT_TRUE(drive.enter());
        root = drive.path();
        eng_init();
        engine_reset::reset_engine(false);
    }
    void TearDown() override {
        EditScreen::TearDown();
        if (data.handle > 0) rec_close_file(&data);
        drive.leave();
    }

    // A data file of record length L with some live records of its own.
    void make_data(int record_length, int live_records) {
        rec_make_file(&data, "D:\\MEMO.DAT", record_length);
        ASSERT_TRUE(eng_ok);
        for (int i = 1; i <= live_records; ++i) {
            std::vector<uint8_t> record(size_t(record_length), 0);
            std::string tag = "live " + std::to_string(i);
            std::copy(tag.begin(), tag.end(), record.begin() + 4);
            int32_t n = 0;
            rec_add(&data, &n, record.data());
        }
    }
    std::vector<uint8_t> record(int32_t number) {
        std::vector<uint8_t> buffer(size_t(data.record_length), 0);
        rec_get(&data, number, buffer.data());
        return buffer;
    }
    void put_record(int32_t number, const std::vector<uint8_t>& buffer) {
        rec_put(&data, number, buffer.data());
    }
    // A text of the memo's length: blanks with pieces put at offsets.
    static std::string memo(int length, std::initializer_list<std::pair<int, std::string>> pieces) {
        std::string text(size_t(length), ' ');
        for (const auto& [at, piece] : pieces) text.replace(size_t(at), piece.size(), piece);
        return text;
    }
    // The chain from a field value as block numbers, walked raw (at most
    // 1000 blocks).
    std::vector<int32_t> raw_chain(int32_t first) {
        std::vector<int32_t> chain;
        for (int32_t n = first; n != 0 && chain.size() < 1000;) {
            chain.push_back(n);
            n = memo_block_next(record(n).data(), data.record_length);
        }
        return chain;
    }

    // The field editor's key script, with the extended keys that only the
    // memo editor has besides: <PgUp>, <Ctrl-PgUp>, <Ctrl-PgDn>,
    // <Ctrl-Home>, <Ctrl-End>.
    static void memo_keys(const std::string& script) {
        static const std::pair<const char*, uint8_t> extra[] = {
            {"<PgUp>", KEY_PGUP},           {"<Ctrl-PgUp>", KEY_CTRL_PGUP},
            {"<Ctrl-PgDn>", KEY_CTRL_PGDN}, {"<Ctrl-Home>", KEY_CTRL_HOME},
            {"<Ctrl-End>", KEY_CTRL_END},
        };
        size_t from = 0;
        while (from < script.size()) {
            size_t at = std::string::npos;
            const std::pair<const char*, uint8_t>* which = nullptr;
            for (const auto& e : extra) {
                size_t found = script.find(e.first, from);
                if (found < at) {
                    at = found;
                    which = &e;
                }
            }
            keys(script.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (which == nullptr) break;
            pending().push_back({which->second, true});
            from = at + std::strlen(which->first);
        }
    }

public:
    std::string screen_text() const {
        std::string all;
        for (int r = 1; r <= 25; ++r) all += text(1, r, 80) + "\n";
        return all;
    }

    test_support::scratch_drive drive{"qk-memo"};
    std::string root;
    rec_file_block data{};
};
