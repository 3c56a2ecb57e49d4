// One profile for the whole process: once a utility program has started,
// the main library's own modules read the block it attached, its search
// list and its rules, however they are reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/shared_block.h"
#include "base/window_services.h"
#include "base/windows.h"
#include "forms/screen_saver.h"
#include "menus/menu_engine.h"
#include "platform/dos_path.h"
#include "platform/dos_program.h"
#include "tests/base/handed_block.h"
#include "tests/menus/menu_fixture.h"
#include "tests/platform/dos_test_dir.h"
#include "tests/utilrt_base/child_output.h"
#include "utilrt/base/start_up.h"
#include "utilrt/forms/start_up.h"
#include "utilrt/menus/choose_box.h"
#include "utilrt/menus/manual_viewer.h"
#include "utilrt/menus/menu_engine.h"

namespace {

using namespace menu_fixture;

// Each test gets its own scratch tree that stands in for drive D:. The menu set, manual and screen
// file are put in /lib alone, so a module that opens one by its bare name while the current
// directory is D:\WORK must have gone through the search list.
class OneProfile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        root = scratch.path;
        for (const char* d : {"/work", "/lib", "/app"}) std::filesystem::create_directories(root + d);
        mnu_encoded_file f;
        f.head.version = 2;
        f.menus.push_back(menu(1, {item("Reports", 'B'), item("Operators", 'B')}));
        // Operators asks for level 5 while the handed block carries level 9, so the item comes out
        // available only if mnu_available reads the level from that block.
        f.menus[0].items[1].item.security = 5;
        const std::vector<uint8_t> bytes = encode(f);
        std::ofstream(root + "/lib/zn.qmu", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(root + "/lib/qkmanual.man", std::ios::binary) << "any bytes";
        std::ofstream(root + "/lib/zn.qkw", std::ios::binary) << "any bytes";
    }
    scratch_dir scratch{"qk-ut-one"};
    std::string root;
};

TEST_F(OneProfile, TheMainLibrarysModulesReadTheBlockTheSearchListAndTheRules) {
    int code = -1;
    // A local copy lets the child's lambda capture the path by value instead of reaching into the
    // fixture through this.
    const std::string root_dir = root;
    const std::string out = child_output(
        [root_dir] {
            setenv("QK_KEYS", "/dev/null", 1);
            setenv("QK_NOW", "2026-12-31 09:00:00", 1);
            setenv("XDG_RUNTIME_DIR", root_dir.c_str(), 1);
            setenv("QKPATH", "D:\\LIB", 1);
            // With D: mapped to the scratch root, D:\LIB in QKPATH is the lib directory made in
            // SetUp. Drives count from 0 for A, so 3 selects D.
            dos_path_reset(("C=/;D=" + root_dir).c_str());
            dos_select_drive(3);
            dos_change_dir("D:\\WORK");
            // A block a main-library program left for the operator at level 9.
            std::string arg;
            uint8_t* block = make_handed_block(&arg);
            // The level has to be in the block before start-up, which finds the block through the
            // argument that make_handed_block filled in.
            block[GV_HEADER_SIZE + GV_LEVEL] = 9;
            const char* argv[] = {"D:\\APP\\ZN.EXE", arg.c_str()};
            dos_set_arguments(2, argv);

            // All the start-ups run before the first check, because the checks mix ut:: calls with
            // main-library ones such as gv_level and win_services_search, and both must see the
            // same state.
            ut::start_up_common();
            ut::lib_init();
            ut::mnu_init();
            ut::chs_init();
            ut::man_init();

            child_say("level " + std::to_string(gv_level()) + ";");
            mnu_context ctx;
            ctx.path = "ZN.QMU";
            ut::mnu_load(&ctx, 0, 0, 1);
            if (ctx.current_menu != nullptr) {
                // The second item of the menu is Operators, the one with a security level.
                const mnu_item* level_five = ctx.current_menu->first->next;
                child_say(level_five->text + (mnu_available(level_five) ? " available;" : " protected;"));
            } else {
                child_say("no menu;");
            }
            ut::mnu_free(&ctx);
            ut::man_open("QKMANUAL.MAN");
            child_say("manual " + std::to_string(ut::man_state) + ";");
            char found[80] = {};
            win_services_search(found, "ZN.QKW", win_services_search_list());
            child_say(std::string("screens ") + found + ";");
            child_say(std::string("saver ") + (ssv_rules_in_use != nullptr && ssv_rules_in_use->fractional_idle
                                                    ? "utility;"
                                                    : "main;"));
        },
        &code);
    EXPECT_EQ(code, 0) << out;
    // One piece for each module asked; a module still on its own defaults changes its piece, for
    // example "saver main;".
    EXPECT_EQ(out, "level 9;Operators available;manual 2;screens D:\\LIB\\ZN.QKW;saver utility;");
}

} // namespace
