// No way out of a utility program loses data: a failed settings store is
// shown and the program goes on, and every halt that remains runs the
// program's fatal hook once and closes the files it left open, their
// cached pages and STATUS records written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/memory.h"
#include "engine/engine_state.h"
#include "forms/settings_file.h"
#include "platform/dos_fault.h"
#include "tests/utilrt_base/child_output.h"
#include "tests/utilrt_forms/own_drive_fixture.h"
#include "utilrt/base/heap.h"
#include "utilrt/engine/engine_start.h"
#include "utilrt/engine/index_file.h"
#include "utilrt/forms/run_time_stop.h"
#include "utilrt/forms/settings_writer.h"

namespace {

constexpr int KEYS = 400;

ut::pstr key_of(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%05d", i);
    return ut::pstr(text);
}

// The keys of the index at name, walked from the start.
int keys_in(const char* name) {
    ut::eng_init();
    ut::eng_use_utility_profile();
    idx_file_block index{};
    ut::pstr file(name);
    ut::idx_open(&index, file.bytes, 8, 0);
    if (!eng_ok) return -1;
    int n = 0;
    ut::idx_reset_position(&index);
    for (;;) {
        int32_t record = 0;
        uint8_t key[64] = {};
        ut::idx_next_key(&index, &record, key);
        if (!eng_ok) break;
        ++n;
    }
    ut::idx_close(&index);
    return n;
}

// In a child: an index made in exclusive mode with 400 keys, all of them
// still in the page cache, then what the body does.
template <typename Body>
std::string with_cached_keys(const std::string& screens, Body body, int* code) {
    return child_output(
        [&] {
            setenv("QK_SCREEN", screens.c_str(), 1);
            ut::eng_init();
            ut::eng_use_utility_profile();
            eng_fatal_hook = [] { child_say("hook;"); };
            static idx_file_block index{};
            ut::pstr file("D:\\OPS.PK1");
            ut::idx_make(&index, file.bytes, 8, 0);
            for (int i = 1; i <= KEYS; ++i) {
                ut::pstr key = key_of(i);
                ut::idx_add_key(&index, i, key.bytes);
            }
            child_say(std::to_string(ut::eng_open_file_count()) + " open;");
            body(&index);
        },
        code);
}

class UtilityHalts : public OwnDrive {};

TEST_F(UtilityHalts, AFailedSettingsStoreIsShownAndTheProgramGoesOnWithItsIndex) {
    std::ofstream(root + "/UTIL.CFG", std::ios::binary) << "x";
    int code = -1;
    const std::string out = with_cached_keys(
        root,
        [](idx_file_block* index) {
            exe_report_hook = [](uint16_t error, const char*) { child_say("shown " + std::to_string(error) + ";"); };
            fail_first_read(5);
            uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
            ut::exe_encode_settings({}, block);
            ut::exe_store_block_to("D:\\UTIL.CFG", block, sizeof block);
            dos_fault_set(nullptr);
            child_say("went on;");
            ut::idx_close(index);
        },
        &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out, "1 open;shown 5;went on;");
    EXPECT_EQ(keys_in("D:\\OPS.PK1"), KEYS);
}

TEST_F(UtilityHalts, EveryHaltRunsTheFatalHookOnceAndLosesNoKey) {
    struct halt_case {
        const char* name;
        void (*halt)();
        int code;
    } cases[] = {
        {"the run-time error stop", [] { ut::run_time_stop(5); }, 5},
        {"the out-of-memory box", [] { ut::mem_heap_error(100); }, -1},
        {"the main library's fatal box", [] { ::mem_fatal_box(MEM_NO_MEMORY_TEXT); }, -1},
        {"a halt met while the hook closes the files",
         [] {
             eng_fatal_hook = [] {
                 child_say("hook;");
                 ut::run_time_stop(7);
             };
             ut::run_time_stop(5);
         },
         7},
    };
    for (const halt_case& c : cases) {
        SCOPED_TRACE(c.name);
        pending().clear();
        keys("x");  // the key a box waits for
        int code = -1;
        const std::string out = with_cached_keys(root, [&c](idx_file_block*) { c.halt(); }, &code);
        EXPECT_NE(code, 0) << out;
        if (c.code >= 0) {
            EXPECT_EQ(code, c.code) << out;
        }
        EXPECT_EQ(out.find("hook;"), out.rfind("hook;")) << "the hook runs once: " << out;
        EXPECT_EQ(out.rfind("1 open;", 0), 0u) << out;
        EXPECT_NE(out.find("hook;"), std::string::npos) << out;
        EXPECT_EQ(keys_in("D:\\OPS.PK1"), KEYS);
    }
}

} // namespace
