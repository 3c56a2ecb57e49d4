// Index files through the utility engine: keys stored length-prefixed in
// the pages (NUL-ended with the key-form switch on), keys cut to the key
// length in the caller's buffer, the main engine's order and walks, and a
// cache of 32 pages that keeps every change until close or flush.
#include <cstring>
#include <map>
#include <random>

#include "utility_fixture.h"

namespace {

using UtilityIndex = UtilityEngineTest;

// Every key of the index in order, walked forward or backward. The step
// past the end hands back no key: the caller's buffer stays as it was.
std::vector<std::pair<std::string, int32_t>> walk(idx_file_block* ix, bool forward) {
    std::vector<std::pair<std::string, int32_t>> out;
    ut::idx_reset_position(ix);
    const std::string before = "(left alone)";
    for (;;) {
        counted key(before);
        int32_t n = 0;
        if (forward) {
            ut::idx_next_key(ix, &n, key);
        } else {
            ut::idx_prev_key(ix, &n, key);
        }
        if (!eng_ok || eng_error_latched != 0) {
            EXPECT_EQ(key.str(), before) << "a key handed back at the end of the walk";
            break;
        }
        out.emplace_back(key.str(), n);
    }
    return out;
}

}  // namespace

TEST_F(UtilityIndex, KeyLengthClampsToFortyOneAndSizesThePages) {
    struct size_case {
        int asked;
        int made;
    };
    for (const size_case& c : {size_case{50, 41}, size_case{41, 41}, size_case{8, 8}}) {
        SCOPED_TRACE(c.asked);
        idx_file_block ix{};
        ut::idx_make(&ix, counted("D:\\S.K1"), c.asked, 0);
        ASSERT_EQ(eng_error_latched, 0);
        EXPECT_EQ(ix.key_length, c.made);
        ut::idx_close(&ix);
        std::vector<uint8_t> b = bytes("S.K1");
        ASSERT_EQ(b.size(), static_cast<size_t>(36 * c.made + 329));
        EXPECT_EQ(le32(b, 8), 0);  // empty tree
        EXPECT_EQ(le32(b, 16), 36 * c.made + 329);
        ut::idx_open(&ix, counted("D:\\S.K1"), c.asked, 0);
        EXPECT_TRUE(eng_ok);
        ut::idx_close(&ix);
    }
}

TEST_F(UtilityIndex, KeysOnDiskInEitherKeyForm) {
    struct form_case {
        uint8_t nul_keys;
        std::vector<uint8_t> first;   // key place of item 1 ("AB")
        std::vector<uint8_t> second;  // key place of item 2 (the long key, cut to 8)
    };
    const form_case cases[] = {
        {0, {2, 'A', 'B', 0, 0, 0, 0, 0, 0}, {8, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
        {1, {'A', 'B', 0, 0, 0, 0, 0, 0, 0}, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0}},
    };
    constexpr int K = 8;
    constexpr int page = 36 * K + 329;
    for (const form_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nul_keys));
        ut::eng_nul_keys = c.nul_keys;
        idx_file_block ix{};
        ut::idx_make(&ix, counted("D:\\F.K1"), K, 0);
        counted long_key("ABCDEFGHIJKL");
        ut::idx_add_key(&ix, 7, long_key);
        EXPECT_TRUE(eng_ok);
        EXPECT_EQ(long_key.str(), "ABCDEFGH");  // cut in the caller's buffer
        counted short_key("AB");
        ut::idx_add_key(&ix, 9, short_key);
        ut::idx_close(&ix);
        ASSERT_EQ(eng_error_latched, 0);

        std::vector<uint8_t> b = bytes("F.K1");
        ASSERT_EQ(b.size(), static_cast<size_t>(2 * page));
        EXPECT_EQ(le32(b, 8), 1);  // root page 1
        const size_t p = page;
        EXPECT_EQ(b[p], 2);        // item count
        EXPECT_EQ(le32(b, p + 1), 0);
        EXPECT_EQ(le32(b, p + 5), 9);
        EXPECT_EQ(le32(b, p + 9), 0);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + p + 13, b.begin() + p + 13 + K + 1), c.first);
        EXPECT_EQ(le32(b, p + 5 + K + 9), 7);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + p + 13 + K + 9, b.begin() + p + 13 + 2 * K + 10),
                  c.second);

        // The same form reads back.
        ut::idx_open(&ix, counted("D:\\F.K1"), K, 0);
        counted wanted("ABCDEFGHXYZ");
        int32_t n = 0;
        ut::idx_find_key(&ix, &n, wanted);
        EXPECT_TRUE(eng_ok);
        EXPECT_EQ(n, 7);
        EXPECT_EQ(wanted.str(), "ABCDEFGH");
        ut::idx_close(&ix);
        EXPECT_EQ(eng_error_latched, 0);
    }
}

TEST_F(UtilityIndex, KeysCompareByteByByteThePrefixFirst) {
    idx_file_block ix{};
    ut::idx_make(&ix, counted("D:\\O.K1"), 10, 0);
    const std::vector<std::string> keys = {"Z", "a", "\xC8x", "AB", "ABC", "A"};
    for (size_t i = 0; i < keys.size(); ++i) {
        counted k(keys[i]);
        ut::idx_add_key(&ix, static_cast<int32_t>(i + 1), k);
        ASSERT_TRUE(eng_ok) << keys[i];
    }
    const std::vector<std::pair<std::string, int32_t>> order = {
        {"A", 6}, {"AB", 4}, {"ABC", 5}, {"Z", 1}, {"a", 2}, {"\xC8x", 3}};
    EXPECT_EQ(walk(&ix, true), order);
    EXPECT_EQ(walk(&ix, false), std::vector(order.rbegin(), order.rend()));

    struct search_case {
        std::string key;
        bool exact;       // find, else search
        bool found;
        std::string got;  // the caller's buffer afterwards
        int32_t record;
    };
    const search_case cases[] = {
        {"AB", true, true, "AB", 4},
        {"ABD", true, false, "ABD", 0},
        {std::string("AB\0Q", 4), true, true, "AB", 4},  // used up to the 0 byte
        {"ABB", false, true, "ABC", 5},
        {"B", false, true, "Z", 1},
        {"\xFF", false, false, "\xFF", 0},
    };
    for (const search_case& c : cases) {
        SCOPED_TRACE(c.key);
        counted k(c.key);
        int32_t n = 0;
        if (c.exact) {
            ut::idx_find_key(&ix, &n, k);
        } else {
            ut::idx_search_key(&ix, &n, k);
        }
        EXPECT_EQ(eng_ok != 0, c.found);
        EXPECT_EQ(k.str(), c.got);
        if (c.found) {
            EXPECT_EQ(n, c.record);
        }
    }

    counted again("A");
    ut::idx_add_key(&ix, 99, again);
    EXPECT_FALSE(eng_ok);  // no duplicates
    counted gone("ABC");
    int32_t n = 0;
    ut::idx_delete_key(&ix, &n, gone);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(n, 5);
    ut::idx_delete_key(&ix, &n, gone);
    EXPECT_FALSE(eng_ok);
    ut::idx_close(&ix);
    EXPECT_EQ(eng_error_latched, 0);
}

TEST_F(UtilityIndex, EqualKeysKeepTheRecordOrder) {
    idx_file_block ix{};
    ut::idx_make(&ix, counted("D:\\D.K1"), 1, 1);
    for (int32_t r : {7, 3, 12}) {
        counted k("K");
        ut::idx_add_key(&ix, r, k);
        ASSERT_TRUE(eng_ok);
    }
    using walked = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(walk(&ix, true), (walked{{"K", 3}, {"K", 7}, {"K", 12}}));
    counted k("K");
    int32_t n = 0;
    ut::idx_find_key(&ix, &n, k);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(n, 3);
    ut::idx_add_key(&ix, 7, k);
    EXPECT_FALSE(eng_ok);
    n = 7;
    ut::idx_delete_key(&ix, &n, k);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(walk(&ix, true), (walked{{"K", 3}, {"K", 12}}));
    ut::idx_close(&ix);
}

// Random adds and deletes against an ordered map, through splits, borrows
// and merges of pages holding length-prefixed keys, across a close.
TEST_F(UtilityIndex, TreeMatchesAnOrderedMap) {
    std::mt19937 rng(41);
    std::map<std::string, int32_t> model;
    idx_file_block ix{};
    ut::idx_make(&ix, counted("D:\\M.K1"), 12, 0);
    auto random_key = [&] {
        std::string k(1 + rng() % 12, ' ');
        for (char& c : k) c = "AZaz09\x80\xFE"[rng() % 8];
        return k;
    };
    for (int op = 0; op < 6000; ++op) {
        if (op == 3000) {
            ut::idx_close(&ix);
            ut::idx_open(&ix, counted("D:\\M.K1"), 12, 0);
            ASSERT_TRUE(eng_ok);
        }
        std::string key = random_key();
        counted k(key);
        if (rng() % 3 != 0 || model.empty()) {
            ut::idx_add_key(&ix, op + 1, k);
            EXPECT_EQ(eng_ok != 0, model.count(key) == 0) << key;
            model.emplace(key, op + 1);
        } else {
            auto it = model.lower_bound(key);
            if (it == model.end()) it = model.begin();
            counted victim(it->first);
            int32_t n = 0;
            ut::idx_delete_key(&ix, &n, victim);
            EXPECT_TRUE(eng_ok) << it->first;
            EXPECT_EQ(n, it->second);
            model.erase(it);
        }
        ASSERT_EQ(eng_error_latched, 0);
    }
    const std::vector<std::pair<std::string, int32_t>> expected(model.begin(), model.end());
    EXPECT_EQ(walk(&ix, true), expected);
    ut::idx_close(&ix);
    ut::idx_open(&ix, counted("D:\\M.K1"), 12, 0);
    EXPECT_EQ(walk(&ix, false), std::vector(expected.rbegin(), expected.rend()));
    ut::idx_close(&ix);
    EXPECT_EQ(eng_error_latched, 0);
}

TEST_F(UtilityIndex, ChangedPagesStayInTheCacheUntilFlush) {
    constexpr int K = 10;
    constexpr size_t page = 36 * K + 329;
    idx_file_block ix{};
    ut::idx_make(&ix, counted("D:\\C.K1"), K, 0);
    char text[16];
    for (int i = 0; i < 400; ++i) {
        std::snprintf(text, sizeof text, "KEY%05d", i);
        counted k(text);
        ut::idx_add_key(&ix, i + 1, k);
        ASSERT_TRUE(eng_ok);
    }
    EXPECT_EQ(bytes("C.K1").size(), page);  // nothing but the STATUS record yet
    ut::idx_flush(&ix);
    ASSERT_EQ(eng_error_latched, 0);
    std::vector<uint8_t> b = bytes("C.K1");
    const size_t pages = b.size() / page - 1;
    EXPECT_EQ(b.size() % page, 0u);
    EXPECT_GT(pages, 4u);   // more than the main engine's cache holds
    EXPECT_LE(pages, 32u);
    EXPECT_NE(le32(b, 8), 0);
    EXPECT_EQ(walk(&ix, true).size(), 400u);
    ut::idx_close(&ix);
}

// The main programs' indexes hold NUL-ended keys: the utility engine reads
// them with the key-form switch on, and takes them for damaged without it.
TEST_F(UtilityIndex, MainEngineIndexesNeedTheKeyFormSwitch) {
    eng_select_profile(&eng_main_profile);
    idx_file_block ix{};
    ::idx_make(&ix, "D:\\MAIN.K1", 8, 0);
    for (const char* key : {"DOE", "ROE", "POE"}) {
        char k[ENG_SLOT_KEY_BYTES];
        std::strcpy(k, key);
        ::idx_add_key(&ix, static_cast<int32_t>(std::strlen(key)) + k[0], k);
    }
    ::idx_close(&ix);
    ASSERT_EQ(eng_error_latched, 0);

    ut::eng_nul_keys = 1;
    ut::idx_open(&ix, counted("D:\\MAIN.K1"), 8, 0);
    ASSERT_TRUE(eng_ok);
    using walked = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(walk(&ix, true), (walked{{"DOE", 3 + 'D'}, {"POE", 3 + 'P'}, {"ROE", 3 + 'R'}}));
    counted added("MOE");
    ut::idx_add_key(&ix, 1, added);
    ut::idx_close(&ix);
    ASSERT_EQ(eng_error_latched, 0);

    eng_select_profile(&eng_main_profile);
    ::idx_open(&ix, "D:\\MAIN.K1", 8, 0);
    char k[ENG_SLOT_KEY_BYTES] = "MOE";
    int32_t n = 0;
    ::idx_find_key(&ix, &n, k);
    EXPECT_TRUE(eng_ok);  // the main engine reads what the switch wrote
    EXPECT_EQ(n, 1);
    ::idx_close(&ix);

    ut::eng_nul_keys = 0;
    ut::eng_use_utility_profile();
    EXPECT_EXIT(
        {
            ut::idx_open(&ix, counted("D:\\MAIN.K1"), 8, 0);
            counted key("DOE");
            ut::idx_find_key(&ix, &n, key);
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    EXPECT_NE(text("QKIOERR.OR").find("ERROR 1007"), std::string::npos);
}

// A create that DOS refuses only clears the found flag, for index files as
// for data files; nothing is latched or logged.
TEST_F(UtilityIndex, RefusedCreateClearsTheFoundFlag) {
    idx_file_block ix{};
    ut::idx_make(&ix, counted("D:\\NO\\SUCH\\DIR.K1"), 8, 0);
    EXPECT_FALSE(eng_ok);
    EXPECT_EQ(eng_error_latched, 0);
    rec_file_block f{};
    ut::rec_make_file(&f, counted("D:\\NO\\SUCH\\DIR.DAT"), 32);
    EXPECT_FALSE(eng_ok);
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_TRUE(bytes("QKIOERR.OR").empty());
    ut::idx_make(&ix, counted("D:\\THERE.K1"), 8, 0);
    EXPECT_TRUE(eng_ok);
    ut::idx_close(&ix);
}
