// The command loop's side of the engine with scripted keys: items chosen by
// Enter, hot letter and key code, sub-menus and pull-downs opened and left,
// keys handed back, protected menus and the redraw after a logon.
#include <cstring>

#include "base/dates.h"
#include "base/keyboard.h"
#include "tests/menus/menu_test_screen.h"

using namespace menu_fixture;

namespace {

class MenuLoop : public MenuScreenTest {};

uint8_t alt(char c) { return mnu_alt_key(static_cast<uint8_t>(c)); }

// A bar (1) with two pull-downs (2, 3); menu 4 below menu 2.
mnu_encoded_file practice() {
    auto secret = item("Secret", 'B', 1);
    secret.item.security = 5;
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {item("File", 'M', 1, "   ", "2"), item("Edit", 'M', 1, "   ", "3"), item("Quit", 'Q')},
                           "", true));
    f.menus.push_back(menu(2, {item("Open", 'P', 1, "FO ", "1"), secret, item("Close", 'P', 1, "   ", "2"),
                               item("More", 'M', 1, "   ", "4")}, "File"));
    f.menus.push_back(menu(3, {item("Copy", 'P', 1, "   ", "5"), item("Jump", 'J', 1, "J  ", "4")}, "Edit"));
    f.menus.push_back(menu(4, {item("Deep", 'P', 1, "DP ", "9")}, "More"));
    f.menus[1].menu.y = 7;
    f.menus[2].menu.y = 7;
    f.menus[3].menu.y = 12;
    return f;
}

}  // namespace

TEST_F(MenuLoop, KeysChooseItemsOrComeBack) {
    struct fixture {
        const char* what;
        std::vector<uint8_t> keys;
        const char* item;  // the item chosen, or "" when a key comes back
        uint8_t key;       // the key handed back
        int menu;          // the current menu afterwards
    };
    const fixture cases[] = {
        {"Enter opens the pull-down, Enter chooses", {KEY_ENTER, KEY_ENTER}, "Open", 0, 2},
        {"Down on a bar's M item opens it; Secret is out of reach", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, "Close", 0, 2},
        {"Esc leaves the pull-down, then comes back", {KEY_ENTER, KEY_ESC, KEY_ESC}, "", KEY_ESC, 1},
        {"a unique hot letter chooses", {'Q'}, "Quit", 0, 1},
        {"a letter no item has comes back", {'Z'}, "", 'Z', 1},
        {"an exit key comes back at once", {KEY_ALT_X}, "", KEY_ALT_X, 1},
        {"Home is the program's", {KEY_HOME}, "", KEY_HOME, 1},
        {"Up in a bar is the program's", {KEY_UP}, "", KEY_UP, 1},
        {"a key code, Alt then plain", {alt('F'), 'O'}, "Open", 0, 1},
        {"a key code, Alt then Alt", {alt('D'), alt('P')}, "Deep", 0, 1},
        {"a key code that matches nothing does nothing", {alt('F'), 'Q', 'Q'}, "Quit", 0, 1},
        {"from pull-down to pull-down and on to Quit", {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}, "Quit", 0, 1},
        {"a J key code opens the path; Esc goes back where it came from", {alt('J'), KEY_ESC, KEY_ESC}, "",
         KEY_ESC, 1},
    };
    for (const fixture& c : cases) {
        SCOPED_TRACE(c.what);
        load(encode(practice()));
        set_level(3);
        mnu_module.jumped_from = 0;
        mnu_show(&ctx);
        scripted_keys().assign(c.keys.begin(), c.keys.end());
        std::bitset<256> exits;
        exits.set(KEY_ALT_X);
        mnu_choice got = mnu_read_choice(&ctx, exits);
        if (c.item[0] != 0) {
            ASSERT_NE(got.item, nullptr);
            EXPECT_EQ(got.item->text, c.item);
            EXPECT_EQ(got.key, 0);
        } else {
            EXPECT_EQ(got.item, nullptr);
            EXPECT_EQ(got.key, c.key);
        }
        EXPECT_TRUE(scripted_keys().empty());
        ASSERT_NE(ctx.current_menu, nullptr);
        EXPECT_EQ(ctx.current_menu->number, c.menu);
        EXPECT_FALSE(got.protected_menu);
    }
}

TEST_F(MenuLoop, UpWrapsToAnMItemThatOpensItsMenu) {
    load(encode(practice()));
    set_level(3);
    mnu_show(&ctx);
    keys({KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ENTER});
    mnu_choice got = mnu_read_choice(&ctx, {});
    ASSERT_NE(got.item, nullptr);
    EXPECT_EQ(got.item->text, "Deep");
    EXPECT_EQ(ctx.current_menu->number, 4);
    EXPECT_NE(ctx.menus[2]->window, nullptr);  // its parent stays open under it
    EXPECT_EQ(ctx.menus[4]->parent, 2);
}

TEST_F(MenuLoop, ProtectedMenuAndTheRedrawAfterALogon) {
    load(encode(practice()));
    set_level(3);
    mnu_show(&ctx);
    keys({KEY_ENTER, KEY_DOWN, 'x'});
    mnu_choice got = mnu_read_choice(&ctx, {});
    EXPECT_EQ(got.key, 'X');
    EXPECT_STREQ(current_text(), "Close");
    // Menu 2 at column 10, row 7 (window cell (c, r) is screen (c + 9, r + 6)):
    // "Secret" on its second row, out of reach.
    EXPECT_EQ(attr(9 + 2, 6 + 2), 0x17);
    set_level(9);
    mnu_redraw_open(&ctx);
    EXPECT_EQ(attr(9 + 3, 6 + 2), 0x1F);
    EXPECT_EQ(attr(9 + 2, 6 + 2), 0x1E);  // and its hot letter
    EXPECT_EQ(attr(9 + 3, 6 + 3), 0x70);  // "Close" still current
    EXPECT_NE(ctx.menus[1]->window, nullptr);
    EXPECT_EQ(ctx.current_menu->number, 2);
    // An operator below every item of a menu: each key says so.
    set_level(0);
    auto locked = item("Locked");
    locked.item.security = 1;
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {locked}, "Locked"));
    load(encode(f));
    mnu_show(&ctx);
    keys({KEY_ENTER, 'L'});
    got = mnu_read_choice(&ctx, {});
    EXPECT_TRUE(got.protected_menu);
    EXPECT_EQ(got.item, nullptr);
    EXPECT_EQ(got.key, 'L');  // Enter did nothing; the hot letter of an item out of reach is no hot letter
}

TEST_F(MenuLoop, LoadFileAlongTheSearchListAndHelp) {
    mnu_context other;
    EXPECT_FALSE(mnu_load_file(&other, dir + "/NONE.MEN", 0));
    mnu_free(&other);
    ASSERT_TRUE(mnu_load_file(&ctx, write_file(encode(practice()), "PRACTICE.MEN"), 0));
    EXPECT_EQ(ctx.current_menu->number, 1);
    mnu_show(&ctx);
    // F1 on an item without help shows the notice until a key.
    keys({KEY_F1, 'x', 'Q'});
    mnu_choice got = mnu_read_choice(&ctx, {});
    ASSERT_NE(got.item, nullptr);
    EXPECT_EQ(got.item->text, "Quit");
}

TEST_F(MenuLoop, EscComesOutOfParentsThatGoRoundInACircle) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {item("One", 'M', 1, "   ", "2")}, "One"));
    f.menus.push_back(menu(2, {item("Two", 'M', 1, "   ", "1")}, "Two"));
    load(encode(f));
    mnu_show(&ctx);
    keys({KEY_ENTER});  // menu 2 opens below menu 1
    scripted_keys().push_back('Z');
    mnu_read_choice(&ctx, {});
    ASSERT_EQ(ctx.current_menu->number, 2);
    ctx.menus[1]->parent = 2;  // as another road through the menus could have recorded it
    keys({KEY_ESC, KEY_ESC, KEY_ESC});
    mnu_choice got = mnu_read_choice(&ctx, {});
    EXPECT_EQ(got.key, KEY_ESC);
    EXPECT_EQ(ctx.current_menu->number, 1);
    EXPECT_EQ(scripted_keys().size(), 1u);  // the second Esc came back from the top
}

TEST_F(MenuLoop, StatusFieldsAtThePlacesTheFileGives) {
    // The default boxes: header at 2,2 and footer at 2,22, both 78 x 3. The
    // clock is virtual, set by whichever test started the platform first.
    char today[16] = {}, long_date[40] = {}, short_date[16] = {}, time[16] = {};
    dt_today(today);
    dt_long_date(long_date, today);
    dt_format_date(short_date, today);
    struct fixture {
        uint8_t date_option;
        std::string date;
    };
    for (const fixture& c : {fixture{0, long_date}, fixture{1, short_date}}) {
        mnu_encoded_file f = practice();
        f.head.date_field = {3, 1, c.date_option};
        f.head.path_field = {2, 3, 0};
        f.head.clock_field = {60, 2, 0};
        f.head.lock_field = {40, 24, 0};
        load(encode(f));
        win_set_visible(1, ctx.header);  // the default boxes open hidden
        win_set_visible(1, ctx.footer);
        mnu_show_status(&ctx, "C:\\DATA\\KINREC");
        // Window cell (c, r) of the header is screen (c + 1, r + 1).
        EXPECT_EQ(text(4, 2, static_cast<int>(c.date.size())), c.date);
        EXPECT_EQ(attr(4, 2), 31);  // the window's own colour
        EXPECT_EQ(text(3, 24, 14), "C:\\DATA\\KINREC");
        mnu_show_clock(&ctx);
        dt_time_text(time, 0);
        EXPECT_EQ(text(60, 2, static_cast<int>(std::strlen(time))), time);
        EXPECT_EQ(attr(60, 2), 31);
        const std::string locks = text(40, 24, 15);
        EXPECT_TRUE(locks.find("NUM") != std::string::npos || locks.find_first_not_of(' ') == std::string::npos)
            << locks;
    }
    EXPECT_NE(std::string(long_date).find(','), std::string::npos);  // the long form names the day
    EXPECT_EQ(std::strlen(short_date), 10u);
    // A field with column 0 is not shown.
    mnu_encoded_file f = practice();
    load(encode(f));
    const std::string before = text(1, 2, 80);
    mnu_show_status(&ctx, "C:\\DATA");
    mnu_show_clock(&ctx);
    EXPECT_EQ(text(1, 2, 80), before);
}
