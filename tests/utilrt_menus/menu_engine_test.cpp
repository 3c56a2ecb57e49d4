// The utility menu module: the bar's end for the mouse, the taller text
// mode for files that need it, item help in this runtime's box and the
// module start-up.
#include "utilrt/menus/menu_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/buffered_reader.h"
#include "base/video.h"
#include "platform/console.h"
#include "platform/video.h"
#include "tests/menus/menu_test_screen.h"
#include "tests/utilrt_base/child_output.h"
#include "tests/utilrt_base/profile_guard.h"
#include "platform/dos_memory.h"
#include "utilrt/base/windows.h"
#include "utilrt/menus/choose_box.h"
#include "utilrt/menus/menus_rules.h"

using namespace menu_fixture;

namespace {

using menus_profile = profile_guard<ut::menus_rules_install>;

class UtilityMenus : public MenuScreenTest {
public:
    menus_profile profile;
    // Loads through the utility module.
    void load(const std::vector<uint8_t>& bytes, int first = 0, int max = 0, int mode = 0) {
        mnu_free(&ctx);
        ctx.path = write_file(bytes);
        rd_switch_on();
        rd_position = 5;  // a reader left part-way through another file
        ut::mnu_load(&ctx, first, max, mode);
        EXPECT_EQ(rd_position, RD_OFF);
    }
    std::string screen_text() const {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += text(1, row, 80);
        return all;
    }
};

// A bar whose last two items are of type 'I'.
mnu_encoded_file bar_with_trailing_info() {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {item("File", 'B'), item("Edit", 'B'), item("Note", 'I'), item("Also", 'I')},
                           "", true));
    return f;
}

TEST_F(UtilityMenus, MouseStepRightStopsAtTheBarsLastItemBeforeTrailingInfoItems) {
    struct step_case {
        bool mouse;
        bool utility;
        const char* after;
    } cases[] = {
        {true, true, "Edit"},    // the bar ends at Edit
        {true, false, "File"},   // the main library's end is the last item: it wraps
        {false, true, "File"},   // keys wrap round the bar
    };
    for (const step_case& c : cases) {
        load(encode(bar_with_trailing_info()));
        mnu_open(&ctx, ctx.menus[1]);
        mnu_step_across(&ctx, 1);
        ASSERT_STREQ(current_text(), "Edit");
        kbd_from_mouse = c.mouse ? 1 : 0;
        profile.use(c.utility ? ut::rt_profile::utility : ut::rt_profile::main);
        mnu_step_across(&ctx, 1);
        EXPECT_STREQ(current_text(), c.after) << c.mouse << c.utility;
        profile.use(ut::rt_profile::utility);
        kbd_from_mouse = 0;
    }
    // From a pull-down the same end holds for the bar.
    mnu_encoded_file f = bar_with_trailing_info();
    f.menus[0].items[1] = item("Edit", 'M', 1, "   ", "2");
    f.menus.push_back(menu(2, {item("Cut"), item("Paste")}));
    load(encode(f));
    mnu_open(&ctx, ctx.menus[1]);
    mnu_open_path(&ctx, 2);
    ASSERT_EQ(ctx.current_menu->number, 2);
    kbd_from_mouse = 1;
    ut::mnu_step_across(&ctx, 1);
    EXPECT_EQ(ctx.current_menu->number, 2);
    EXPECT_STREQ(current_text(), "Cut");
    // Leftwards the mouse stops at the first item as before.
    ut::mnu_step_across(&ctx, 0);
    EXPECT_EQ(ctx.current_menu->number, 1);
    EXPECT_STREQ(current_text(), "File");
    ut::mnu_step_across(&ctx, 0);
    EXPECT_STREQ(current_text(), "File");
}

TEST_F(UtilityMenus, MenuAndChooseWindowsAreNotOpenedWhenMemoryIsShort) {
    load(encode(bar_with_trailing_info()));
    int code = -1;
    const std::string out = child_output(
        [this] {
            dos_memory_set_budget(dos_memory_in_use() + 100);
            mnu_open(&ctx, ctx.menus[1]);
            child_say(ctx.menus[1]->window == nullptr ? "no menu window;" : "menu window;");
            ut::pstr result("old");
            const int cell = ut::chs_choose(nullptr, ut::pstr("ONE|TWO"), ut::pstr(""), &result);
            child_say("choose " + std::to_string(cell) + ";");
        },
        &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out, "no menu window;choose 0;") << "the program goes on, as with this runtime's own opener";
}

TEST_F(UtilityMenus, StartUpChoosesTheRulesAndSetsTheSettings) {
    profile.use(ut::rt_profile::main);
    mnu_module.load_mode = 0;
    mnu_module.jumped_from = 4;
    mnu_module.menu_level = 3;
    ut::mnu_init();
    EXPECT_EQ(mnu_module.load_mode, 2);
    EXPECT_EQ(mnu_module.jumped_from, 0);
    EXPECT_EQ(mnu_module.menu_level, 9);
    EXPECT_EQ(ut::menus_rules_in_force(), ut::rt_profile::utility);
    EXPECT_TRUE(mnu_bar_end_passes_info) << "the main library's own engine now ends a bar as this runtime's";
}

TEST_F(UtilityMenus, ItemHelpReadFromTheOpenFileOrTheUtilityNotice) {
    mnu_encoded_file f = bar_with_trailing_info();
    f.menus[0].items[1].help_record = window_record(9, 5, 5, 30, 2, {"Edit help"});
    load(encode(f), 0, 0, 1);
    ASSERT_TRUE(ctx.file_open);
    mnu_open(&ctx, ctx.menus[1]);
    static std::string seen;
    static const UtilityMenus* self = nullptr;
    self = this;
    kbd_read_hook = [] () -> uint8_t {
        seen += self->screen_text();
        return 'x';
    };
    struct help_case {
        int steps;
        const char* shown;
    } cases[] = {
        {0, "No \"Context Sensitive Help\" has been defined for this item."},
        {1, "Edit help"},
    };
    for (const help_case& c : cases) {
        mnu_first_item(&ctx);
        for (int i = 0; i < c.steps; ++i) mnu_step_across(&ctx, 1);
        seen.clear();
        ut::mnu_item_help(&ctx);
        EXPECT_NE(seen.find(c.shown), std::string::npos) << c.shown;
        EXPECT_EQ(self->screen_text().find(c.shown), std::string::npos) << "the box is gone after the key";
    }
}

// Loads a file that needs 43 lines in a child whose terminal has the given
// rows; what it says is the rows afterwards, whether menus loaded, and the
// console output.
std::string load_tall_file(int terminal_rows) {
    char tmpl[] = "/tmp/qk_utmenu_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    mnu_encoded_file f = bar_with_trailing_info();
    f.head.lines_needed = 43;
    const std::string path = dir + "/QKATTR.QMU";
    {
        std::ofstream out(path, std::ios::binary);
        const std::vector<uint8_t> bytes = encode(f);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    int code = -1;
    const std::string text = child_output(
        [terminal_rows, path] {
            setenv("QK_KEYS", "/dev/null", 1);
            setenv("QK_NOW", "2026-12-31 00:00:00", 1);
            bios_screen_rows();
            video_setup(terminal_rows);
            ut::vid_init();
            ut::mnu_init();
            mnu_context ctx;
            ctx.path = path;
            ut::mnu_load(&ctx, 0, 0, 1);
            child_say("rows " + std::to_string(vid_rows) + (ctx.current_menu != nullptr ? " menus" : " none"));
            // The console message, as it stands in screen memory.
            const uint8_t* cells = bios_screen_memory();
            std::string console;
            for (int i = 0; i < bios_screen_rows() * 80; ++i) console += static_cast<char>(cells[i * 2]);
            child_say(" console:" + console);
            ut::mnu_free(&ctx);
        },
        &code);
    std::filesystem::remove_all(dir);
    return text;
}

TEST(UtilityMenuLines, FileThatNeedsMoreLinesSwitchesToTheTallerMode) {
    const std::string tall = load_tall_file(50);
    EXPECT_NE(tall.find("rows 50 menus"), std::string::npos) << tall;
    EXPECT_EQ(tall.find("Unsupported"), std::string::npos) << tall;
    const std::string short_screen = load_tall_file(25);
    EXPECT_NE(short_screen.find("rows 25 none"), std::string::npos) << short_screen;
    EXPECT_NE(short_screen.find("Unsupported Video Mode, Not Enough Lines Available.  Needs :43"), std::string::npos)
        << short_screen;
}

} // namespace
