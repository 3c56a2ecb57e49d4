// The menu file format read from bytes: versions, filters, limits and files
// cut short or damaged.
#include <gtest/gtest.h>

#include <random>

#include "menus/menu_file.h"
#include "tests/menus/menu_fixture.h"

using namespace menu_fixture;

namespace {

// Decodes in the constructor and frees the menus in the destructor, so a test that leaves early
// through ASSERT still releases them. Keep it a local object: a copy would free the same menus a
// second time. Zero for first and max means no lower bound and no limit.
struct decoded {
    mnu_decoded d;
    decoded(const std::vector<uint8_t>& bytes, int first = 0, int max = 0) {
        mnu_decode(bytes.data(), bytes.size(), first, max, &d);
    }
    ~decoded() {
        for (mnu_menu* m : d.menus) mnu_free_menu(m);
    }
    std::vector<int> numbers() const {
        std::vector<int> n;
        for (mnu_menu* m : d.menus) n.push_back(m->number);
        return n;
    }
};

// The items form a closed double ring entered at m->first, so a walk ends on meeting first again
// and not on null. Each link is checked both ways, and the limit of 1000 stops the walk if the
// ring does not lead back.
int ring_length(const mnu_menu* m) {
    if (m->first == nullptr) return 0;
    int n = 0;
    const mnu_item* it = m->first;
    do {
        EXPECT_EQ(it->next->previous, it);
        EXPECT_EQ(it->owner, m);
        ++n;
        it = it->next;
    } while (it != m->first && n < 1000);
    return n;
}

// Two menus hold five items in all, and the cut test counts on that five. Help is given to the
// second item only, so the one before it can show what an item without help looks like.
mnu_encoded_file sample_file() {
    mnu_encoded_file f;
    f.head.version = 2;
    f.head.lines_needed = 1;
    f.head.background_char = 0xB0;
    f.head.background_attr = 0x17;
    f.head.date_field = {60, 2, 1};
    f.header_record = window_record(0, 2, 2, 78, 3, {"Header"});
    f.footer_record = window_record(0, 2, 22, 78, 3);
    auto with_help = item("Help item", 'B', 2, "HI ");
    with_help.item.menu_level = 4;
    with_help.item.directory = "C:\\ACCT";
    with_help.item.parameters = "-X";
    with_help.help_record = window_record(1, 10, 10, 40, 3, {"Some help"});
    f.menus.push_back(menu(1, {item("Patients", 'M', 1, "P  ", "2"), with_help, item("Quit", 'Q')}));
    f.menus.push_back(menu(2, {item("List"), item("Inert", 'I')}, "Sub"));
    return f;
}

}  // namespace

TEST(MenuDecode, ReadsVersionTwoFileWithWindowsAndHelp) {
    std::vector<uint8_t> bytes = encode(sample_file());
    decoded x(bytes);
    const mnu_decoded& d = x.d;
    EXPECT_TRUE(d.head_complete);
    EXPECT_FALSE(d.truncated);
    EXPECT_EQ(d.head.version, 2);
    EXPECT_EQ(d.head.lines_needed, 25);  // 1 stands for 25
    EXPECT_EQ(d.head.background_char, 0xB0);
    EXPECT_EQ(d.head.date_field.column, 60);
    EXPECT_EQ(d.head.header_window, 6 + 1 + 2 + 12 + 1);
    EXPECT_GT(d.head.footer_window, d.head.header_window);
    ASSERT_EQ(x.numbers(), (std::vector<int>{1, 2}));
    mnu_menu* m = d.menus[0];
    EXPECT_EQ(ring_length(m), 3);
    EXPECT_STREQ(m->title, "Menu");
    EXPECT_EQ(m->parent, 0);
    EXPECT_EQ(m->item_count, 3);
    EXPECT_EQ(m->current, m->first);
    mnu_item* second = m->first->next;
    EXPECT_EQ(second->text, "Help item");
    EXPECT_EQ(second->menu_level, 4);
    EXPECT_EQ(second->directory, "C:\\ACCT");
    EXPECT_EQ(second->parameters, "-X");
    EXPECT_EQ(second->wait, 'N');
    EXPECT_STREQ(second->key_code, "HI ");
    // Help is kept as an offset into the file bytes, pointing at a window record whose first byte
    // is its id; 0 means that the item has no help.
    ASSERT_GT(second->help_offset, 0);
    EXPECT_EQ(bytes[second->help_offset], 1);  // the help window's id
    EXPECT_EQ(m->first->help_offset, 0);
    EXPECT_EQ(m->first->target, "2");
}

TEST(MenuDecode, VersionOneFileHasFiveFixedBytesAndNoMenuLevel) {
    mnu_encoded_file f = sample_file();
    f.menus[0].items[1].item.menu_level = 0;
    std::vector<uint8_t> bytes = encode_v1(f);
    decoded x(bytes);
    ASSERT_EQ(x.numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(x.d.head.version, 1);
    EXPECT_EQ(ring_length(x.d.menus[0]), 3);
    EXPECT_EQ(x.d.menus[0]->first->next->text, "Help item");
    EXPECT_EQ(x.d.menus[0]->first->next->menu_level, 0);
    EXPECT_FALSE(x.d.truncated);
}

TEST(MenuDecode, FiltersAndSlots) {
    struct fixture {
        std::vector<int> numbers;  // menus in file order
        int first;
        int max;
        std::vector<int> kept;
    };
    // With first 5 and max 1, menus 3 and 1 are passed over without being counted, 5 fills the
    // limit, and 2 and 7 are left out. With max 2 and no lower bound, 3 and 1 fill it.
    const fixture cases[] = {
        {{3, 1, 5, 2, 7}, 0, 0, {3, 1, 5, 2, 7}},
        {{3, 1, 5, 2, 7}, 5, 0, {5, 7}},  // below the first: skipped wherever they stand
        {{3, 1, 5, 2, 7}, 5, 1, {5}},     // skipped menus do not count toward the maximum
        {{3, 1, 5, 2, 7}, 0, 2, {3, 1}},
        {{4, 4, 2}, 0, 0, {4, 4, 2}},     // duplicates are both read; the later takes the slot
        {{0, 2, 0, 3}, 0, 0, {2, 3}},     // menu 0 has no slot
        {{255, 1}, 0, 0, {255, 1}},
    };
    for (const fixture& c : cases) {
        mnu_encoded_file f;
        f.head.version = 2;
        for (int n : c.numbers) f.menus.push_back(menu(static_cast<uint8_t>(n), {item("A"), item("B")}));
        decoded x(encode(f), c.first, c.max);
        EXPECT_EQ(x.numbers(), c.kept) << "first " << c.first << " max " << c.max;
        for (mnu_menu* m : x.d.menus) EXPECT_EQ(ring_length(m), 2);
    }
}

TEST(MenuDecode, HeadFields) {
    struct fixture {
        uint8_t lines;
        int lines_needed;
    };
    // Only 1 is translated to 25; 0 is passed on as it stands.
    for (fixture c : {fixture{1, 25}, fixture{25, 25}, fixture{43, 43}, fixture{0, 0}}) {
        mnu_encoded_file f;
        f.head.version = 2;
        f.head.lines_needed = c.lines;
        decoded x(encode(f));
        EXPECT_EQ(x.d.head.lines_needed, c.lines_needed);
        EXPECT_TRUE(x.d.head_complete);
        EXPECT_EQ(x.d.head.header_window, 0);
        EXPECT_TRUE(x.d.menus.empty());
    }
}

TEST(MenuDecode, RecordFieldsAreClampedAndNormalised) {
    mnu_encoded_file f;
    f.head.version = 2;
    f.menus.push_back(menu(1, {}, ""));
    f.menus[0].menu.title_position = 7;
    f.menus.push_back(menu(2, {item("X")}, "Titled"));
    f.menus[1].menu.title_position = 7;
    std::vector<uint8_t> bytes = encode(f);
    // The second menu's title length byte claims 200 characters.
    size_t second = bytes.size() - (MNU_MENU_RECORD_SIZE + 5 + 1 + 1 + 1 + 1 + 1 + 2 + 3 + 1);
    // The offset is worked back from the end of the file over one menu and its one item, so a
    // change to the item's fields moves it. The byte there has to be the menu's number, or the
    // writes below would spoil something else.
    ASSERT_EQ(bytes[second], 2);
    // Byte 19 of the menu record is the title length and the text starts at 20. "Titled" fills six
    // bytes, so the x's run from 26 to 59 and complete a field of 40; the claimed 200 must be held
    // to that.
    bytes[second + 19] = 200;
    for (size_t i = second + 20 + 6; i < second + 60; ++i) bytes[i] = 'x';
    decoded x(bytes);
    ASSERT_EQ(x.numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(x.d.menus[0]->title_position, 1);  // empty title: position 1
    EXPECT_EQ(x.d.menus[0]->first, nullptr);      // no items, no current item
    EXPECT_EQ(x.d.menus[0]->current, nullptr);
    EXPECT_EQ(x.d.menus[1]->title_position, 7);
    EXPECT_EQ(std::string(x.d.menus[1]->title).size(), 40u);
    EXPECT_EQ(std::string(x.d.menus[1]->title, 6), "Titled");
}

// Positions count from 1: in Reports, 7 is the last letter, while 0 and 8 fall outside and give no
// letter. The letter keeps the case it has in the text.
TEST(MenuDecode, HotLetterOnlyInsideTheText) {
    struct fixture {
        const char* text;
        uint8_t position;
        char letter;
    };
    const fixture cases[] = {{"Reports", 1, 'R'}, {"Reports", 7, 's'}, {"Reports", 8, 0},
                             {"Reports", 0, 0},   {"", 1, 0},          {"Reports", 255, 0}};
    for (const fixture& c : cases) {
        mnu_item it;
        it.text = c.text;
        it.hot_position = c.position;
        EXPECT_EQ(mnu_hot_letter(&it), c.letter) << c.text << " " << int(c.position);
    }
}

TEST(MenuDecode, AltKeyTable) {
    // The codes are not one even run, as '8' gives 255 and '9' gives 128. Lower case gives 0, so a
    // caller has to pass capitals.
    const std::pair<char, int> cases[] = {{'A', 158}, {'B', 176}, {'C', 174}, {'Z', 172}, {'L', 166},
                                          {'X', 173}, {'1', 248}, {'8', 255}, {'9', 128}, {'0', 129},
                                          {'-', 130}, {'=', 131}, {'a', 0},   {' ', 0},   {'/', 0}};
    for (auto [c, code] : cases) EXPECT_EQ(mnu_alt_key(static_cast<uint8_t>(c)), code) << c;
}

TEST(MenuDecode, FileCutAtEveryByteKeepsWhatWasRead) {
    std::vector<uint8_t> bytes = encode(sample_file());
    size_t previous_items = 0;
    // The full size is included, so the last round decodes the whole file and has to reach all
    // five items. A longer part must not yield fewer items than a shorter one.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        decoded x(part);
        size_t items = 0;
        for (mnu_menu* m : x.d.menus) items += static_cast<size_t>(ring_length(m));
        EXPECT_GE(items, previous_items) << "cut at " << cut;
        previous_items = items;
        if (cut < bytes.size()) {
            // One of three signs is enough: the truncated flag, an incomplete head or a missing
            // item.
            EXPECT_TRUE(x.d.truncated || !x.d.head_complete || items < 5) << cut;
        }
        for (mnu_menu* m : x.d.menus) {
            // The ring has no null end, so the step turns into null on coming back to first; a
            // menu without items starts at null and is passed over.
            for (mnu_item* it = m->first; it != nullptr; it = it->next == m->first ? nullptr : it->next) {
                EXPECT_LT(static_cast<size_t>(it->help_offset), cut + 1);
            }
        }
    }
    EXPECT_EQ(previous_items, 5u);
}

TEST(MenuDecode, DamagedFilesNeverReadOutside) {
    std::vector<uint8_t> bytes = encode(sample_file());
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> damaged = bytes;
        int changes = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < changes; ++i) damaged[rng() % damaged.size()] = static_cast<uint8_t>(rng());
        // The overwritten bytes come first and the cut second, to a length from 0 up to the full
        // size, so some rounds test damage alone and others both together.
        damaged.resize(rng() % (damaged.size() + 1));
        decoded x(damaged, static_cast<int>(rng() % 3), static_cast<int>(rng() % 3));
        for (mnu_menu* m : x.d.menus) {
            EXPECT_NE(m->number, 0);
            EXPECT_LE(std::string(m->title).size(), 40u);
            // The count is not needed here; the call is made for the link checks inside it.
            ring_length(m);
        }
    }
}

TEST(MenuDecode, WindowRecordSize) {
    std::vector<uint8_t> w = window_record(3, 1, 1, 10, 2, {"abc", "de"});
    bool complete = false;
    EXPECT_EQ(mnu_window_record_size(w.data(), w.size(), &complete), w.size());
    EXPECT_TRUE(complete);
    // With 59 bytes there is too little to size the record, and the result is 0. One byte short of
    // the end, the size is what is there and complete turns false, so a caller must look at the
    // flag and not at the size alone.
    EXPECT_EQ(mnu_window_record_size(w.data(), 59, &complete), 0u);
    EXPECT_EQ(mnu_window_record_size(w.data(), w.size() - 1, &complete), w.size() - 1);
    EXPECT_FALSE(complete);
}
