// The engine tests' scratch drive D: and fresh engine state, run with the
// utility engine in force; texts handed to it as length-prefixed strings.
#pragma once

#include <algorithm>
#include <string>

#include "../engine/engine_fixture.h"
#include "engine/fatal_report.h"
#include "utilrt/engine/data_file.h"
#include "utilrt/engine/engine_start.h"
#include "utilrt/engine/index_file.h"

// A length-prefixed text with room for any result (255 characters).
struct counted {
    uint8_t bytes[256] = {};
    counted() = default;
    counted(const std::string& text) {
        bytes[0] = static_cast<uint8_t>(text.size());
        for (size_t i = 0; i < text.size(); ++i) bytes[i + 1] = static_cast<uint8_t>(text[i]);
    }
    operator uint8_t*() { return bytes; }
    std::string str() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

class UtilityEngineTest : public EngineTest {
protected:
    void SetUp() override {
        ut::eng_init();
        ut::eng_nul_keys = 0;
        ut::eng_use_utility_profile();
        EngineTest::SetUp();
        ut::eng_key_read = test_keys::read;
        // The headless screen starts here, in the test's own process, before
        // any death test's child could.
        (void)bios_screen_memory();
    }
    void TearDown() override {
        ut::eng_nul_keys = 0;
        ut::eng_use_utility_profile();
        EngineTest::TearDown();
    }
};
