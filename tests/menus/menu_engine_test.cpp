// The menu engine with scripted keys: drawing, availability, stepping with
// and without wrap, hot letters, key-code sequences and opening the path of
// menus to an item.
#include "tests/menus/menu_test_screen.h"

using namespace menu_fixture;

namespace {

class MenuEngine : public MenuScreenTest {
protected:
    // Menu 1 at column 10, row 5: window cell (c, r) is screen (c + 9, r + 4).
    static int sx(int c) { return c + 9; }
    static int sy(int r) { return r + 4; }
};

std::vector<std::string> g_ran;
void record_handler(mnu_context*, mnu_item* item) { g_ran.push_back(item->text); }

mnu_encoded_file one_menu(std::vector<mnu_encoded_item> items, bool bar = false) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, std::move(items), "Main", bar));
    return f;
}

}  // namespace

TEST_F(MenuEngine, DrawsItemsWithMarksHotLettersAndAvailability) {
    auto high = item("Secret", 'B', 1);
    high.item.security = 10;  // above any operator
    auto deep = item("Deep", 'B', 1);
    deep.item.menu_level = 10;  // above the module's menu level
    load(encode(one_menu({item("Patients", 'M', 1, "   ", "2"), item("Reports", 'B', 3), high, deep,
                          item("Inert", 'I', 1), item("Jump", 'J', 2, "   ", "2")})));
    ASSERT_NE(ctx.current_menu, nullptr);
    mnu_open(&ctx, ctx.current_menu);
    mnu_highlight(&ctx);
    // The highlighted first item: highlight attribute, hot letter in the
    // hot letter's foreground on the highlight's background, sub-menu mark.
    EXPECT_EQ(text(sx(1), sy(1), 10), " Patients ");
    EXPECT_EQ(attr(sx(1), sy(1)), 0x70);
    EXPECT_EQ(attr(sx(2), sy(1)), 0x7E);
    EXPECT_EQ(ch(sx(30), sy(1)), 16);
    // A plain available item: hot letter at its position.
    EXPECT_EQ(attr(sx(2), sy(2)), 0x1F);
    EXPECT_EQ(attr(sx(4), sy(2)), 0x1E);
    EXPECT_EQ(ch(sx(4), sy(2)), 'p');
    // Out of reach by level, by menu level, or inert: unavailable, no hot letter.
    for (int row : {3, 4, 5}) {
        EXPECT_EQ(attr(sx(2), sy(row)), 0x17) << row;
        EXPECT_EQ(attr(sx(3), sy(row)), 0x17) << row;
    }
    EXPECT_EQ(ch(sx(30), sy(6)), 16);
    EXPECT_EQ(ch(sx(31), sy(6)), 0xB3);  // the border: the text stays inside
    // Moving the highlight redraws the old item plainly.
    ctx.current_item = ctx.current_item->next;
    mnu_highlight(&ctx);
    EXPECT_EQ(attr(sx(2), sy(1)), 0x1E);
    EXPECT_EQ(attr(sx(3), sy(1)), 0x1F);
    EXPECT_EQ(attr(sx(3), sy(2)), 0x70);
}

TEST_F(MenuEngine, BarItemsCarryTheDownMark) {
    load(encode(one_menu({item("File", 'M', 1, "   ", "2"), item("Edit", 'B', 1)}, true)));
    mnu_open(&ctx, ctx.current_menu);
    // Bar items at columns 2 and 12: " File" and a mark in place of the blank after it.
    EXPECT_EQ(text(sx(1), sy(1), 5), " File");
    EXPECT_EQ(ch(sx(6), sy(1)), 25);
    EXPECT_EQ(text(sx(11), sy(1), 6), " Edit ");
}

TEST_F(MenuEngine, BadHotLetterPositionsMeanNoHotLetter) {
    load(encode(one_menu({item("Alpha", 'B', 0), item("Beta", 'B', 5), item("Gamma", 'B', 200),
                          item("Delta", 'B', 1)})));
    mnu_open(&ctx, ctx.current_menu);
    for (int row : {1, 2, 3}) {
        for (int c = 1; c <= 30; ++c) EXPECT_EQ(attr(sx(c), sy(row)), 0x1F) << row << " " << c;
    }
    EXPECT_EQ(attr(sx(2), sy(4)), 0x1E);
    EXPECT_EQ(mnu_hot_key('A', &ctx), 0);
    EXPECT_EQ(mnu_hot_key('D', &ctx), 1);
    EXPECT_STREQ(current_text(), "Delta");
}

TEST_F(MenuEngine, StepSkipsUnavailableAndWrapsUnlessTheMouseMoves) {
    auto high = item("High", 'B', 1);
    high.item.security = 10;
    load(encode(one_menu({item("One"), high, item("Two"), item("Inert", 'I'), item("Three")})));
    mnu_open(&ctx, ctx.current_menu);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        mnu_step(&ctx, 1);
        seen.push_back(current_text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Two", "Three", "One", "Two"}));
    mnu_step(&ctx, 0);
    EXPECT_STREQ(current_text(), "One");
    mnu_step(&ctx, 0);
    EXPECT_STREQ(current_text(), "Three");  // wraps backwards
    EXPECT_EQ(ctx.current_menu->current, ctx.current_item);
    // The mouse stops at the ends of the ring.
    kbd_from_mouse = 1;
    mnu_step(&ctx, 1);
    EXPECT_STREQ(current_text(), "Three");
    mnu_first_item(&ctx);
    mnu_step(&ctx, 0);
    EXPECT_STREQ(current_text(), "One");
}

TEST_F(MenuEngine, OnlyAvailableItemStaysCurrent) {
    auto high = item("High");
    high.item.security = 10;
    load(encode(one_menu({item("Only"), high, item("Inert", 'I')})));
    mnu_step(&ctx, 1);
    EXPECT_STREQ(current_text(), "Only");
    mnu_step(&ctx, 0);
    EXPECT_STREQ(current_text(), "Only");
}

TEST_F(MenuEngine, HotLettersSharedAndUnique) {
    auto high = item("Ledger", 'B', 1);
    high.item.security = 10;
    load(encode(one_menu({item("Patients"), item("Payments"), item("Reports"), high, item("List")})));
    mnu_open(&ctx, ctx.current_menu);
    EXPECT_EQ(mnu_hot_key('P', &ctx), 0);  // two items: moves to the next of them
    EXPECT_STREQ(current_text(), "Payments");
    EXPECT_EQ(mnu_hot_key('P', &ctx), 0);
    EXPECT_STREQ(current_text(), "Patients");
    EXPECT_EQ(mnu_hot_key('R', &ctx), 1);
    EXPECT_STREQ(current_text(), "Reports");
    EXPECT_EQ(attr(sx(2), sy(3)), 0x7E);  // highlighted
    EXPECT_EQ(mnu_hot_key('L', &ctx), 1);  // "Ledger" is out of reach
    EXPECT_STREQ(current_text(), "List");
    EXPECT_EQ(mnu_hot_key('Z', &ctx), 0);
    EXPECT_STREQ(current_text(), "List");
}

TEST_F(MenuEngine, KeyCodeSequencesPlainAndAlt) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {item("Main AB", 'B', 1, "AB "), item("Inert", 'I', 1, "AC "),
                               item("Blank", 'B', 1, "   "), item("Single", 'B', 1, "S  ")}));
    f.menus.push_back(menu(2, {item("Second AC", 'B', 1, "AC "), item("Three", 'B', 1, "XYZ")}));
    load(encode(f));
    // The key list: by menu number, then ring order; no 'I' items, no blank codes.
    std::vector<std::string> list;
    for (mnu_item* it = ctx.key_list; it != nullptr; it = it->key_next) list.push_back(it->text);
    EXPECT_EQ(list, (std::vector<std::string>{"Main AB", "Single", "Second AC", "Three"}));
    EXPECT_TRUE(ctx.key_letters.test(158));  // Alt-A
    EXPECT_TRUE(ctx.key_letters.test(mnu_alt_key('S')));
    EXPECT_TRUE(ctx.key_letters.test(mnu_alt_key('X')));
    EXPECT_EQ(ctx.key_letters.count(), 3u);

    struct fixture {
        uint8_t first;
        std::vector<uint8_t> rest;
        std::vector<std::string> ran;
    };
    const fixture cases[] = {
        {'A', {'B'}, {"Main AB"}},
        {158, {176}, {"Main AB"}},           // Alt-A, Alt-B
        {'A', {'C'}, {"Second AC"}},         // tries later items beginning with A
        {'A', {'Q'}, {}},                    // nothing matches: nothing happens
        {'S', {}, {"Single"}},
        {'X', {'Y', 'Z'}, {"Three"}},
        {'X', {'Y', 'Q'}, {}},
        {'Q', {}, {}},
    };
    for (const fixture& c : cases) {
        g_ran.clear();
        scripted_keys().assign(c.rest.begin(), c.rest.end());
        mnu_item* before = ctx.current_item;
        mnu_run_hot_key(c.first, &ctx, record_handler);
        EXPECT_EQ(g_ran, c.ran) << int(c.first);
        EXPECT_EQ(ctx.current_item, before);  // put back after the handler
        EXPECT_TRUE(scripted_keys().empty());
    }
}

TEST_F(MenuEngine, KeyCodeOfAnRItemKeepsTheHandlersItem) {
    auto r = item("Refresh", 'R', 1, "R  ");
    auto high = item("Locked", 'B', 1, "L  ");
    high.item.security = 10;
    load(encode(one_menu({item("Start"), r, high})));
    g_ran.clear();
    mnu_run_hot_key('R', &ctx, record_handler);
    EXPECT_EQ(g_ran, std::vector<std::string>{"Refresh"});
    EXPECT_STREQ(current_text(), "Refresh");
    mnu_run_hot_key('L', &ctx, record_handler);  // out of reach: nothing
    EXPECT_EQ(g_ran.size(), 1u);
}

TEST_F(MenuEngine, HandlerThatFreesTheContextIsLeftAlone) {
    load(encode(one_menu({item("Start"), item("Quit", 'Q', 1, "Q  ")})));
    mnu_run_hot_key('Q', &ctx, [](mnu_context* c, mnu_item*) { mnu_free(c); });
    EXPECT_EQ(ctx.current_item, nullptr);
    EXPECT_EQ(ctx.current_menu, nullptr);
}

TEST_F(MenuEngine, OpenPathThroughAnMItem) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {item("Top"), item("To three", 'M', 1, "   ", "3")}));
    f.menus.push_back(menu(3, {item("Other"), item("Back"), item("To five", 'M', 1, "V  ", "5")}));
    f.menus.push_back(menu(5, {item("Deep one"), item("Deep two")}));
    f.menus[1].menu.x = 20;
    f.menus[2].menu.x = 40;
    load(encode(f));
    mnu_open_path(&ctx, 5);
    ASSERT_NE(ctx.current_menu, nullptr);
    EXPECT_EQ(ctx.current_menu->number, 5);
    EXPECT_STREQ(current_text(), "Deep one");
    EXPECT_EQ(ctx.menus[5]->parent, 3);
    EXPECT_EQ(ctx.menus[3]->parent, 1);
    // Every menu of the chain is open, in order, with the way down highlighted.
    ASSERT_NE(ctx.menus[1]->window, nullptr);
    ASSERT_NE(ctx.menus[3]->window, nullptr);
    EXPECT_EQ(win_top, ctx.menus[5]->window);
    EXPECT_EQ(ctx.menus[3]->window->next, ctx.menus[5]->window);
    EXPECT_EQ(ctx.menus[1]->window->next, ctx.menus[3]->window);
    EXPECT_STREQ(ctx.menus[3]->current->text.c_str(), "To five");
    EXPECT_EQ(ctx.menus[3]->last_highlighted, ctx.menus[3]->current);
    EXPECT_STREQ(ctx.menus[1]->current->text.c_str(), "To three");
    // A key code of an 'M' item opens its path, recording where it jumped from.
    mnu_open_path(&ctx, 1);
    EXPECT_EQ(ctx.menus[3]->window, nullptr);
    mnu_run_hot_key('V', &ctx, record_handler);
    EXPECT_EQ(ctx.current_menu->number, 5);
    EXPECT_EQ(mnu_module.jumped_from, 1);
    // A target that names no menu opens nothing.
    mnu_open_path(&ctx, 9);
    EXPECT_EQ(ctx.current_menu->number, 5);
    EXPECT_EQ(mnu_find_submenu_item(&ctx, ctx.menus[3], 5)->text, "To five");
    EXPECT_EQ(mnu_find_submenu_item(&ctx, ctx.menus[3], 7)->text, "To five");  // the ring's last
    EXPECT_EQ(mnu_find_submenu_item(&ctx, ctx.menus[1], 7)->text, "To three");
}

TEST_F(MenuEngine, StepAcrossABarAndItsPullDowns) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {item("File", 'M', 1, "   ", "2"), item("Edit", 'M', 1, "   ", "3"),
                               item("Help", 'B')},
                           "", true));
    f.menus.push_back(menu(2, {item("Open"), item("Save")}));
    f.menus.push_back(menu(3, {item("Cut"), item("Paste")}));
    load(encode(f));
    mnu_open(&ctx, ctx.menus[1]);
    mnu_step_across(&ctx, 1);  // along the bar, no pull-down open
    EXPECT_STREQ(current_text(), "Edit");
    EXPECT_EQ(ctx.current_menu->number, 1);
    // Open Edit's pull-down, then step right: it closes and the bar moves on.
    mnu_open_path(&ctx, 3);
    EXPECT_EQ(ctx.current_menu->number, 3);
    mnu_step_across(&ctx, 0);  // back to File, whose pull-down opens
    EXPECT_EQ(ctx.current_menu->number, 2);
    EXPECT_STREQ(current_text(), "Open");
    EXPECT_EQ(ctx.menus[3]->window, nullptr);
    EXPECT_NE(ctx.menus[2]->window, nullptr);
    EXPECT_EQ(ctx.menus[2]->parent, 1);
    EXPECT_EQ(ctx.pull_down_count, 0);
    mnu_step_across(&ctx, 0);  // wraps to Help, which has no pull-down
    EXPECT_EQ(ctx.current_menu->number, 1);
    EXPECT_STREQ(current_text(), "Help");
    EXPECT_EQ(ctx.pull_down_count, 1);
    mnu_step(&ctx, 1);  // bars do not step
    EXPECT_STREQ(current_text(), "Help");
    // The mouse does not wrap a bar.
    kbd_from_mouse = 1;
    mnu_step_across(&ctx, 1);
    EXPECT_STREQ(current_text(), "Help");
}

TEST_F(MenuEngine, FirstAndLastItem) {
    load(encode(one_menu({item("One"), item("Two"), item("Three")})));
    mnu_step(&ctx, 1);
    mnu_last_item(&ctx);  // boxed without a parent: the last stays current
    EXPECT_STREQ(current_text(), "Three");
    mnu_first_item(&ctx);
    EXPECT_STREQ(current_text(), "One");
    EXPECT_STREQ(ctx.current_menu->current->text.c_str(), "Two");  // the menu's own is kept
}
