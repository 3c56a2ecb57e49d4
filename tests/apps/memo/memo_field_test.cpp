// Memo fields on a headless screen: the display in a window, and the edit
// that loads, edits with the scroll bar beside the text, and stores.
#include <cstring>
#include <functional>

#include "apps/memo/memo_field.h"
#include "forms/field_table.h"
#include "memo_fixture.h"

namespace {

constexpr int L = 28;  // 20 characters a block
constexpr int W = 10;  // picture 10*3
constexpr int T = 4090;

// The memo sits at column 2, row 2 of a window whose buffer starts at
// screen column 5, row 3: its text starts at screen column 6, row 4, and
// the scroll bar stands in screen column 16.
constexpr int TEXT_X = 6;
constexpr int TEXT_Y = 4;
constexpr int BAR_X = 16;

class MemoField : public MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        make_data(L, 2);
        const uint8_t border[WIN_BORDER_CHARS] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        ASSERT_EQ(win_open(1, 5, 3, 40, 12, 0x07, 0x07, 0, border, 1, ""), 1);
        window = win_top;
        win_set_visible(1, window);
        win_refresh(window);
        std::memset(owner, 0, sizeof owner);
        field = {FLD_TYPE_MEMO, 0, "10*3", owner + 4, "NOTES"};
        snapshot() = nullptr;
        // A look at the screen before a chosen key is read.
        kbd_read_hook = [] () -> uint8_t {
            if (snapshot() && snapshot_at() == int(pending().size())) snapshot()();
            return scripted_key();
        };
    }
    static std::function<void()>& snapshot() {
        static std::function<void()> hook;
        return hook;
    }
    static int& snapshot_at() {
        static int keys_left = 0;
        return keys_left;
    }
    void store(const std::string& text) { memo_store_chain(&data, field.value, text.c_str(), T); }
    std::string stored() {
        std::string text(size_t(T), '?');
        memo_read_chain(&data, memo_field_value(field.value), text.data(), T, T);
        return text;
    }
    void edit(uint8_t colour = 0) {
        memo_edit(2, 2, colour, L, &field, owner, window, nullptr, &data, 1);
    }

    win_record* window = nullptr;
    char owner[L];
    fld_descriptor field{};
};

}  // namespace

TEST_F(MemoField, DisplayShowsTheFirstLinesInTheWindow) {
    store(memo(T, {{0, "first line"}, {W, "second"}, {2 * W, "third"}, {3 * W, "fourth"}}));
    struct Case {
        uint8_t colour;
        uint8_t shown;
    };
    for (const Case& c : {Case{0, cfg_attributes.active}, Case{0x1E, 0x1E}}) {
        EXPECT_EQ(memo_display(2, 2, c.colour, L, &field, &data, window), 3);
        EXPECT_EQ(text(TEXT_X, TEXT_Y, W), "first line");
        EXPECT_EQ(text(TEXT_X, TEXT_Y + 1, W), "second    ");
        EXPECT_EQ(text(TEXT_X, TEXT_Y + 2, W), "third     ");
        EXPECT_EQ(text(TEXT_X, TEXT_Y + 3, W), std::string(W, ' '));  // line 4 is not shown
        EXPECT_EQ(attr(TEXT_X, TEXT_Y), c.shown);
    }
    field.picture = "10";
    EXPECT_EQ(memo_display(2, 2, 0, L, &field, &data, window), 0);
}

TEST_F(MemoField, TypedTextIsStoredAndShownAgain) {
    memo_keys("Hello world<F10>");
    edit();
    EXPECT_EQ(fld_exit_key, KEY_F10);
    EXPECT_EQ(stored(), memo(T, {{0, "Hello"}, {W, "world"}}));
    EXPECT_NE(memo_field_value(field.value), 0);
    EXPECT_EQ(text(TEXT_X, TEXT_Y, W), "Hello     ");
    EXPECT_EQ(text(TEXT_X, TEXT_Y + 1, W), "world     ");
    EXPECT_EQ(attr(TEXT_X, TEXT_Y), cfg_attributes.active);
    EXPECT_EQ(ch(BAR_X, TEXT_Y), ' ');  // the scroll bar is gone
    EXPECT_EQ(win_top, window);
}

TEST_F(MemoField, EscKeepsTheStoredMemo) {
    store(memo(T, {{0, "kept"}}));
    const int32_t first = memo_field_value(field.value);
    const std::vector<uint8_t> block = record(first);
    memo_keys("<Del><Del>new<Esc>");
    edit();
    EXPECT_EQ(fld_exit_key, KEY_ESC);
    EXPECT_EQ(memo_field_value(field.value), first);
    EXPECT_EQ(record(first), block);
    EXPECT_EQ(text(TEXT_X, TEXT_Y, W), "new       ");  // the screen shows the edit
}

TEST_F(MemoField, EmptyMemoLeftBlankStoresNothingAndABlankedOneIsFreed) {
    const int32_t used = rec_used_count(&data);
    memo_keys("<F10>");
    edit();
    EXPECT_EQ(memo_field_value(field.value), 0);
    EXPECT_EQ(rec_used_count(&data), used);

    store(memo(T, {{0, "gone"}, {2 * W, "more"}}));
    ASSERT_NE(memo_field_value(field.value), 0);
    memo_keys("<F5><Down><Down><F5><F10>");
    edit();
    EXPECT_EQ(memo_field_value(field.value), 0);
    EXPECT_EQ(rec_used_count(&data), used);
}

// The key that ended the editor, as the form loop then sees it.
TEST_F(MemoField, ExitKeysAreReportedAsTheFieldEditorsKeys) {
    struct Case {
        const char* keys;
        uint8_t exit_key;
        bool went_back;
        bool extended;
    };
    const Case cases[] = {
        {"a<Tab>", KEY_CTRL_PGDN, false, false},     {"a<Shift-Tab>", KEY_CTRL_PGUP, true, true},
        {"a<Ctrl-Enter>", KEY_F10, false, true},    {"a<Ctrl-PgUp>", KEY_CTRL_PGUP, true, true},
        {"a<Ctrl-PgDn>", KEY_CTRL_PGDN, false, true}, {"a<F10>", KEY_F10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        memo_set_field_value(field.value, 0);
        fld_went_back = !c.went_back;
        memo_keys(c.keys);
        edit();
        EXPECT_EQ(fld_exit_key, c.exit_key);
        EXPECT_EQ(fld_went_back, c.went_back);
        EXPECT_EQ(kbd_last_extended != 0, c.extended);
        EXPECT_EQ(stored(), memo(T, {{0, "a"}}));
    }
    // The editor's own keys are back in the exit-key set afterwards.
    for (int k : {KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_CTRL_END, KEY_CTRL_HOME})
        EXPECT_TRUE(set_contains(&fld_exit_keys, k)) << k;
    // One that was not in it stays out.
    set_remove(&fld_exit_keys, KEY_PGUP);
    memo_keys("<PgUp>b<F10>");
    edit();
    EXPECT_FALSE(set_contains(&fld_exit_keys, KEY_PGUP));
    set_add(&fld_exit_keys, KEY_PGUP);
    EXPECT_EQ(stored(), memo(T, {{0, "b"}}));
}

TEST_F(MemoField, EditorKeysStayInTheEditor) {
    store(memo(T, {{0, "one"}, {W, "two"}}));
    memo_keys("<Down><End>!<Up><Home>>>~<PgDn><PgUp><Ctrl-End>z<Ctrl-Home>A<Enter>B<F10>");
    edit();
    EXPECT_EQ(fld_exit_key, KEY_F10);
    std::string expected = memo(T, {{0, "A>~"}, {W, "Bwo!"}});
    expected[size_t(T - W)] = 'z';
    EXPECT_EQ(stored(), expected);
}

TEST_F(MemoField, F1ShowsTheEditHelpAndComesBackToTheSamePlace) {
    memo_keys("ab<F1>x<Down>c<F10>");
    bool hint = false;
    snapshot_at() = 4;  // before the key that ends the help
    snapshot() = [&] { hint = screen_text().find("Edit Menu") != std::string::npos; };
    edit();
    EXPECT_TRUE(hint);
    EXPECT_EQ(stored(), memo(T, {{0, "ab"}, {W + 2, "c"}}));
}

TEST_F(MemoField, ScrollBarAndPageWhileEditing) {
    store(memo(T, {{0, "line 1"}, {W, "line 2"}, {2 * W, "line 3"}, {3 * W, "line 4"}}));
    std::string during;
    std::string bar;
    uint8_t text_attr = 0;
    memo_keys("<Down><Down><Down><Esc>");
    snapshot_at() = 1;  // before Esc
    snapshot() = [&] {
        for (int r = 0; r < 3; ++r) during += text(TEXT_X, TEXT_Y + r, W) + "|";
        for (int r = 0; r < 3; ++r) bar += char(ch(BAR_X, TEXT_Y + r));
        text_attr = attr(TEXT_X, TEXT_Y);
    };
    edit();
    EXPECT_EQ(during, "line 2    |line 3    |line 4    |");
    EXPECT_EQ(bar, std::string("\xB0\xDB\xB0"));  // mark on row 2: the page left line 1
    EXPECT_EQ(text_attr, cfg_attributes.edit);
    EXPECT_EQ(text(TEXT_X, TEXT_Y, W), "line 1    ");  // drawn again from line 1
}

TEST_F(MemoField, MarkStartsOnTheFirstRow) {
    std::string bar;
    uint8_t mark_attr = 0;
    memo_keys("<Esc>");
    snapshot_at() = 1;
    snapshot() = [&] {
        for (int r = 0; r < 3; ++r) bar += char(ch(BAR_X, TEXT_Y + r));
        mark_attr = attr(BAR_X, TEXT_Y);
    };
    edit();
    EXPECT_EQ(bar, std::string("\xDB\xB0\xB0"));
    EXPECT_EQ(mark_attr, MEMO_MARK_ATTR);
}

TEST_F(MemoField, InsSwitchesToInsertModeForTheRestOfTheRun) {
    store(memo(T, {{0, "abc"}}));
    memo_keys("<Ins>X<Enter>Y<F10>");
    edit();
    EXPECT_EQ(cur_insert_mode, 1);
    EXPECT_EQ(stored(), memo(T, {{0, "X"}, {W, "Yabc"}}));
}

// Every character of the text is shown as it stands, the one that starts
// a run code in window text too.
TEST_F(MemoField, EveryCharacterIsShownAsItStands) {
    store(memo(T, {{0, "a\xFF\x01\x03z"}}));
    memo_display(2, 2, 0, L, &field, &data, window);
    EXPECT_EQ(text(TEXT_X, TEXT_Y, 6), std::string("a\xFF\x01\x03z "));
}
