// Loading menu files into a context: missing and short files, the default
// boxes, status fields checked against their windows, lines needed against
// the screen, filters, duplicates and files cut at every byte.
#include <cstdlib>
#include <random>

#include "base/keyboard.h"

#include "base/screen_format.h"
#include "tests/menus/menu_test_screen.h"

using namespace menu_fixture;

namespace {

class MenuLoader : public MenuScreenTest {};

// The gap between 4 and 7 lets tests tell an empty slot from a filled one. "Four B" links the two
// menus and holds the only key code, so a path to 7 and the key 'F' both have something to find.
mnu_encoded_file two_menus() {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(4, {item("Four A"), item("Four B", 'M', 1, "F  ", "7")}, "Four"));
    f.menus.push_back(menu(7, {item("Seven")}, "Seven"));
    return f;
}

}  // namespace

// Without a file not even the default boxes appear, unlike a file that exists but is too short.
TEST_F(MenuLoader, MissingFileLeavesTheContextEmpty) {
    ctx.path = dir + "/NOFILE.MEN";
    mnu_load(&ctx, 0, 0, 0);
    EXPECT_EQ(ctx.header, nullptr);
    EXPECT_EQ(ctx.footer, nullptr);
    EXPECT_EQ(ctx.current_menu, nullptr);
    EXPECT_EQ(win_top, nullptr);
}

TEST_F(MenuLoader, ShortFileGivesTheDefaultBoxes) {
    for (size_t size : {0u, 3u}) {
        load(std::vector<uint8_t>(size, 1));
        ASSERT_NE(ctx.header, nullptr);
        ASSERT_NE(ctx.footer, nullptr);
        EXPECT_EQ(ctx.header->x, 2);
        EXPECT_EQ(ctx.header->y, 2);
        // The box covers rows 22 to 24 and columns 2 to 79, which is where the limits in the
        // status field cases come from.
        EXPECT_EQ(ctx.footer->y, 22);
        EXPECT_EQ(ctx.footer->width, 78);
        EXPECT_EQ(ctx.footer->height, 3);
        EXPECT_EQ(ctx.header->fill_attr, 31);
        EXPECT_EQ(ctx.header->border[0], 0xCD);
        EXPECT_EQ(ctx.current_menu, nullptr);
        EXPECT_FALSE(ctx.file_open);
    }
}

TEST_F(MenuLoader, LoadsMenusIntoTheirSlots) {
    load(encode(two_menus()));
    ASSERT_NE(ctx.current_menu, nullptr);
    EXPECT_EQ(ctx.current_menu->number, 4);  // the lowest number
    EXPECT_STREQ(current_text(), "Four A");
    EXPECT_NE(ctx.menus[7], nullptr);
    EXPECT_EQ(ctx.menus[5], nullptr);
    EXPECT_FALSE(ctx.file_open);  // load mode 0 closes the file
    EXPECT_EQ(ctx.load_mode, 0);
    // The path found along the search list, in the programs' DOS form.
    ASSERT_GE(ctx.path.size(), 9u);
    EXPECT_EQ(ctx.path.substr(ctx.path.size() - 9), "\\TEST.MEN");
    // The 5 leaves out menu 4, so the lowest number remaining, 7, becomes current. The last
    // argument is the load mode.
    load(encode(two_menus()), 5, 0, 1);
    EXPECT_EQ(ctx.current_menu->number, 7);
    EXPECT_EQ(ctx.menus[4], nullptr);
    EXPECT_TRUE(ctx.file_open);  // kept open for help
    EXPECT_EQ(ctx.load_mode, 1);
    mnu_module.load_mode = 0;  // the module setting overrides the caller
    load(encode(two_menus()), 0, 0, 1);
    EXPECT_EQ(ctx.load_mode, 0);
}

TEST_F(MenuLoader, LaterMenuWithTheSameNumberTakesTheSlot) {
    mnu_encoded_file f = two_menus();
    // The file now holds 4, 7, 4 in that order, and the last one wins. "Four B" goes with the
    // replaced menu, and a key list still holding it would lead to an item no slot owns.
    f.menus.push_back(menu(4, {item("New four")}, "Again"));
    load(encode(f));
    EXPECT_STREQ(ctx.menus[4]->title, "Again");
    EXPECT_STREQ(ctx.menus[4]->first->text.c_str(), "New four");
    // The key list holds no item of the menu that was replaced.
    for (mnu_item* it = ctx.key_list; it != nullptr; it = it->key_next) EXPECT_NE(it->text, "Four B");
}

// Path and date are counted within the header, clock and lock on the screen. So date (78, 3) is
// the header's last cell and (79, 1) is past it, while clock (2, 2) is the header's first screen
// cell and (1, 2) is left of it. Lock (79, 24) is the footer's last cell and (40, 25) is below it.
TEST_F(MenuLoader, StatusFieldsOutsideTheirWindowsAreSwitchedOff) {
    struct fixture {
        mnu_status_field path, date, clock, lock;
        bool path_on, date_on, clock_on, lock_on;
    };
    // Default boxes: header at 2,2 and footer at 2,22, both 78 x 3.
    const fixture cases[] = {
        {{10, 1, 0}, {78, 3, 1}, {2, 2, 0}, {79, 24, 0}, true, true, true, true},
        {{79, 1, 0}, {79, 1, 0}, {1, 2, 0}, {2, 21, 0}, false, false, false, false},
        {{1, 4, 0}, {1, 4, 0}, {80, 3, 0}, {40, 25, 0}, false, false, false, false},
        {{0, 9, 0}, {0, 9, 0}, {0, 0, 0}, {0, 0, 0}, false, false, false, false},
    };
    for (const fixture& c : cases) {
        mnu_encoded_file f = two_menus();
        f.head.path_field = c.path;
        f.head.date_field = c.date;
        f.head.clock_field = c.clock;
        f.head.lock_field = c.lock;
        load(encode(f));
        // Column 0 is the mark of a field that is switched off, which is also why the last case,
        // given column 0 from the start, stays off whatever its row.
        EXPECT_EQ(ctx.path_field.column != 0, c.path_on) << int(c.path.column);
        EXPECT_EQ(ctx.date_field.column != 0, c.date_on) << int(c.date.column);
        EXPECT_EQ(ctx.clock_field.column != 0, c.clock_on) << int(c.clock.column);
        EXPECT_EQ(ctx.lock_field.column != 0, c.lock_on) << int(c.lock.column);
        if (c.date_on) {
            EXPECT_EQ(ctx.date_field.option, 1);
        }
    }
}

TEST_F(MenuLoader, LinesNeededAgainstTheScreen) {
    // The console message goes to the headless console; the pause is virtual.
    mnu_encoded_file f = two_menus();
    // The first load runs on a screen with fewer than 43 lines and is turned down before any
    // window or menu is built. The same bytes must load once the screen is restarted with 43.
    f.head.lines_needed = 43;
    load(encode(f));
    EXPECT_EQ(ctx.current_menu, nullptr);
    EXPECT_EQ(ctx.header, nullptr);
    EXPECT_TRUE(ctx.file_open);  // open until mnu_free
    EXPECT_EQ(ctx.lines_needed, 43);
    mnu_free(&ctx);
    EXPECT_FALSE(ctx.file_open);
    start(43);
    load(encode(f));
    ASSERT_NE(ctx.current_menu, nullptr);
    f.head.lines_needed = 1;  // 1 stands for 25
    mnu_free(&ctx);
    start(25);
    load(encode(f));
    ASSERT_NE(ctx.current_menu, nullptr);
    EXPECT_EQ(ctx.lines_needed, 25);
}

TEST_F(MenuLoader, BackgroundGoesToTheWindowManager) {
    mnu_encoded_file f = two_menus();
    f.head.background_char = 0xB1;
    f.head.background_attr = 0x13;
    load(encode(f));
    EXPECT_EQ(vid_background_char, 0xB1);
    EXPECT_EQ(win_background.fill_attr, 0x13);
}

TEST_F(MenuLoader, FileCutAtEveryByteLoadsWhatWasRead) {
    mnu_encoded_file f = two_menus();
    f.header_record = window_record(0, 2, 2, 78, 3, {"Head"});
    f.menus[0].items[0].help_record = window_record(9, 5, 5, 30, 2, {"Help text"});
    std::vector<uint8_t> bytes = encode(f);
    // The bound is inclusive, so the last pass loads the whole file. Both modes are run because
    // mode 1 leaves help in the file, and a cut inside a help record can then matter as late as
    // mnu_item_help.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        for (int mode : {0, 1}) {
            load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)), 0, 0, mode);
            // Early cuts end before any menu is complete, and then there is no current item to
            // work on.
            if (ctx.current_menu != nullptr) {
                mnu_open_path(&ctx, 7);
                mnu_item_help(&ctx);
                // 'F' is the whole code of "Four B", so no second key is needed. Its type 'M'
                // makes the key open the path to menu 7, and no handler is given.
                mnu_run_hot_key('F', &ctx, nullptr);
            }
        }
    }
    // The uncut file must give both menus; otherwise the loop could pass on bytes that never
    // loaded at all.
    load(bytes);
    EXPECT_NE(ctx.menus[7], nullptr);
}

TEST_F(MenuLoader, StoredHeaderAndFooterWindowsAndTheirStatusFields) {
    mnu_encoded_file f = two_menus();
    f.header_record = window_record(0, 3, 1, 76, 2, {"Practice accounts"}, "Head");
    f.footer_record = window_record(0, 3, 23, 76, 2, {"Footer line"});
    f.head.date_field = {77, 1, 0};   // past the 76-wide header
    f.head.clock_field = {70, 2, 2};  // inside the header's rectangle (3..78, 1..2)
    // Counted within the header, this is its second and last row: screen cell (3 + 2 - 1, 1 + 2 -
    // 1) = (4, 2).
    f.head.path_field = {2, 2, 0};
    f.head.lock_field = {60, 22, 0};  // above the footer's rectangle (rows 23..24)
    load(encode(f));
    ASSERT_NE(ctx.header, nullptr);
    ASSERT_NE(ctx.footer, nullptr);
    EXPECT_EQ(ctx.header->width, 76);
    EXPECT_TRUE(ctx.header->visible);
    EXPECT_TRUE(ctx.footer->visible);
    // Window cell (1, 1) of the header is screen (3, 1).
    EXPECT_EQ(text(3, 1, 17), "Practice accounts");
    EXPECT_EQ(text(3, 23, 11), "Footer line");
    EXPECT_EQ(ctx.date_field.column, 0);
    EXPECT_EQ(ctx.clock_field.column, 70);
    EXPECT_EQ(ctx.path_field.column, 2);
    EXPECT_EQ(ctx.lock_field.column, 0);
    // The status displays read the same placements from the library globals.
    EXPECT_EQ(scr_clock_place.column, 70);
    EXPECT_EQ(scr_clock_place.option, 2);
    EXPECT_EQ(scr_date_place.column, 0);
    EXPECT_EQ(scr_file_place.row, 2);
}

TEST_F(MenuLoader, HelpWindowsLoadedOrReadWhenAskedFor) {
    mnu_encoded_file f = two_menus();
    f.menus[0].items[0].help_record = window_record(9, 5, 5, 30, 2, {"Help text"});
    std::vector<uint8_t> bytes = encode(f);
    load(bytes, 0, 0, 0);
    mnu_item* it = ctx.menus[4]->first;
    ASSERT_NE(it->help_window, nullptr);  // loaded, hidden until asked for
    EXPECT_FALSE(it->help_window->visible);
    EXPECT_EQ(it->help_window->id, 9);
    EXPECT_EQ(ctx.menus[4]->first->next->help_window, nullptr);

    load(bytes, 0, 0, 1);
    // The item is fetched again because the pointer above belongs to the menus of the earlier
    // load.
    it = ctx.menus[4]->first;
    EXPECT_EQ(it->help_window, nullptr);
    ASSERT_GT(it->help_offset, 0);
    // The offset and the top window are noted before the loop. The second pass shows that the
    // first one used up neither the offset nor the open file and left no window behind.
    int64_t offset = it->help_offset;
    win_record* top = win_top;
    for (int i = 0; i < 2; ++i) {
        mnu_item_help(&ctx);  // read from the open file each time, then closed
        EXPECT_EQ(win_top, top);
        EXPECT_EQ(it->help_offset, offset);
    }
}

TEST_F(MenuLoader, DamagedFilesLoadDrawAndWalkWithoutHarm) {
    // A bar with pull-downs, a sub-menu, key codes, help and stored windows.
    mnu_encoded_file f;
    f.head.version = 2;
    f.header_record = window_record(0, 2, 2, 78, 2, {"Head"});
    f.footer_record = window_record(0, 2, 22, 78, 3, {"Foot"});
    auto help = item("Help", 'B', 1, "HB ");
    help.help_record = window_record(3, 10, 10, 30, 2, {"Help text"});
    f.menus.push_back(menu(1, {item("File", 'M', 1, "   ", "2"), item("Edit", 'M', 2, "E  ", "3"), help}, "", true));
    // The targets form loops (1 to 2 and back, 2 to 4 and back), and "Deep" names menu 9, which
    // does not exist, so even the undamaged file tests how paths end.
    f.menus.push_back(menu(2, {item("Open", 'P', 1, "FO ", "1"), item("More", 'M', 1, "   ", "4"),
                               item("Jump", 'J', 1, "J  ", "3")}, "File"));
    f.menus.push_back(menu(3, {item("Back", 'M', 1, "   ", "1"), item("Copy", 'R', 1, "CP ")}, "Edit"));
    f.menus.push_back(menu(4, {item("Deep", 'P', 1, "DP ", "9"), item("Up", 'M', 1, "   ", "2")}, "More"));
    const std::vector<uint8_t> bytes = encode(f);
    // The keys mix moves, help, a letter without a match and spelled codes: Alt-F then 'O' gives
    // "FO", Alt-D then Alt-P gives "DP".
    const std::vector<uint8_t> walk = {KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_RIGHT, KEY_F1, 'x', mnu_alt_key('J'),
                                       KEY_ENTER, KEY_LEFT, 'M', KEY_ENTER, mnu_alt_key('F'), 'O', KEY_UP,
                                       KEY_ENTER, mnu_alt_key('D'), mnu_alt_key('P'), KEY_ESC, KEY_ESC};
    // The fixed seed repeats the same damage on each run of a build, so the round number in a
    // failure is enough to find it again.
    std::mt19937 rng(11);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> damaged = bytes;
        // One to six bytes are rewritten. Positions may repeat and a new value may equal the old
        // one, so a round can change less than that.
        int changes = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < changes; ++i) damaged[rng() % damaged.size()] = static_cast<uint8_t>(rng());
        // About one round in four is also cut to a length from 0 up to the full size; the + 1
        // keeps the full size possible.
        if (rng() % 4 == 0) damaged.resize(rng() % (damaged.size() + 1));
        load(damaged, 0, 0, static_cast<int>(round % 2));
        mnu_show(&ctx);
        // Every menu opened and walked; no key is left waiting between rounds.
        for (int n = 1; n <= 4; ++n) mnu_open_path(&ctx, n);
        scripted_keys().assign(walk.begin(), walk.end());
        // A choice may return with keys left over, so reading goes on until the script is used up.
        // The limit of 8 ends rounds in which damaged menus stop consuming keys.
        for (int pass = 0; pass < 8 && !scripted_keys().empty(); ++pass) mnu_read_choice(&ctx, {});
        scripted_keys().clear();
        mnu_redraw_open(&ctx);
        mnu_free(&ctx);
        // Whatever the file held, freeing the menus leaves no window open.
        ASSERT_EQ(win_top, nullptr) << "round " << round;
        // This comes after the assertion, since closing everything first would hide a window that
        // mnu_free had left open.
        win_close_all();
    }
}
