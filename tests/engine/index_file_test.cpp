// Index files: layout on disk, the first pages, duplicates, searches and
// the walks in key order.
#include <cstring>

#include "engine/fatal_report.h"
#include "engine_fixture.h"

namespace {

class IndexFile : public EngineTest {
protected:
    // Works on a private, terminated copy, because idx_add_key takes a writable buffer and may
    // shorten the key in it. The outcome is left in eng_ok for the caller.
    void add(idx_file_block* ix, int32_t record, const std::string& key) {
        std::vector<char> k(key.begin(), key.end());
        k.push_back('\0');
        idx_add_key(ix, record, k.data());
    }
    // Resets the position first, so the walk starts at the smallest key wherever the index stood
    // before. It runs until eng_ok is cleared at the end, so a caller must not read eng_ok
    // afterwards as the result of an earlier call.
    std::vector<std::string> all_keys(idx_file_block* ix) {
        std::vector<std::string> keys;
        idx_reset_position(ix);
        char key[ENG_SLOT_KEY_BYTES];
        int32_t record = 0;
        for (idx_next_key(ix, &record, key); eng_ok; idx_next_key(ix, &record, key)) {
            keys.push_back(std::string(key) + "#" + std::to_string(record));
        }
        return keys;
    }
};

// The zero padding makes text order equal number order up to 9999; without it K10 would sort
// before K2.
std::string key_of(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%04d", i);
    return text;
}

}  // namespace

TEST_F(IndexFile, NewIndexAndFirstKey) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\KIN.K1", 20, 0);
    ASSERT_TRUE(eng_ok);
    // A page is 5 bytes of head and 36 items. Each item has 8 bytes of record and child numbers
    // and the key with one extra byte: 5 + 36 * (8 + 21) = 1049.
    EXPECT_EQ(ix.file.record_length, 1049);
    idx_close(&ix);
    std::vector<uint8_t> b = bytes("KIN.K1");
    ASSERT_EQ(b.size(), 1049u);
    // Root 0 means an empty tree. Page 0 is the STATUS record, so no tree page can have that
    // number, and the first key creates page 1.
    EXPECT_EQ(le32(b, 8), 0);       // root
    EXPECT_EQ(le32(b, 16), 1049);   // page record size
    idx_open(&ix, "D:\\KIN.K1", 20, 0);
    ASSERT_TRUE(eng_ok);
    add(&ix, 7, "SMITH");
    EXPECT_TRUE(eng_ok);
    idx_close(&ix);
    b = bytes("KIN.K1");
    ASSERT_EQ(b.size(), 2u * 1049);
    EXPECT_EQ(le32(b, 8), 1);
    EXPECT_EQ(b[1049], 1);                  // item count
    EXPECT_EQ(le32(b, 1049 + 1), 0);        // leaf
    EXPECT_EQ(le32(b, 1049 + 5), 7);        // data record
    // Six bytes are compared so that the terminator after SMITH is checked too.
    EXPECT_EQ(0, std::memcmp(&b[1049 + 13], "SMITH", 6));
}

TEST_F(IndexFile, KeyLengthIsClampedAndOtherPageSizeRefused) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\A.K1", 60, 0);
    EXPECT_EQ(ix.key_length, 41);
    // The length of 60 is cut to 41, and 5 + 36 * (8 + 42) = 1805. Opening with length 20 expects
    // pages of 1049 bytes, which is how the difference is noticed.
    EXPECT_EQ(ix.file.record_length, 1805);
    idx_close(&ix);
    EXPECT_EXIT(
        {
            idx_open(&ix, "D:\\A.K1", 20, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    EXPECT_NE(text("QKIOERR.OR").find("Error 1004 Index File created with different key or page size"),
              std::string::npos);
}

TEST_F(IndexFile, SplitOf37thKeyAndItsMiddleItem) {
    // Inserting at R = 17, 18 and 19 of a full page sends up the old item
    // 18, the new key and the old item 19.
    const struct {
        int new_key;        // keys 0..35 are K0000, K0002, ... (even numbers)
        // The 19th of the 37 keys in order goes up, which leaves 18 on each side. With 33 added,
        // 17 keys stand before it and it is the 18th, so K0034 is the 19th.
        const char* up;
    } cases[] = {{33, "K0034"}, {35, "K0035"}, {37, "K0036"}};
    for (const auto& c : cases) {
        reset_engine(false);
        idx_file_block ix{};
        idx_make(&ix, "D:\\S.K1", 8, 0);
        for (int i = 0; i < 36; ++i) add(&ix, i + 1, key_of(2 * i));
        add(&ix, 99, key_of(c.new_key));
        idx_close(&ix);
        std::vector<uint8_t> b = bytes("S.K1");
        const size_t page = static_cast<size_t>(eng_page_record_size(8));
        // Four page records: STATUS, the two halves 1 and 2, and the new root 3.
        ASSERT_EQ(b.size(), 4 * page) << c.new_key;
        const int32_t root = le32(b, 8);
        EXPECT_EQ(root, 3);
        EXPECT_EQ(b[root * page], 1);
        EXPECT_EQ(0, std::memcmp(&b[root * page + 13], c.up, 6)) << c.new_key;
        EXPECT_EQ(b[1 * page], 18);
        EXPECT_EQ(b[2 * page], 18);
        EXPECT_EQ(check_problems("", 0, {{"D:\\S.K1", 8, false}}), "");
    }
}

TEST_F(IndexFile, DuplicatesComeOutInRecordOrder) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\D.K2", 10, 1);
    add(&ix, 7, "JONES");
    add(&ix, 3, "JONES");
    add(&ix, 12, "JONES");
    add(&ix, 1, "ADAMS");
    // Duplicates are allowed in this index, but the pair of key and record number must still be
    // new: JONES with record 7 is there already.
    add(&ix, 7, "JONES");
    EXPECT_FALSE(eng_ok);
    // Equal keys are ordered by record number as a number; as text, 12 would come before 3.
    EXPECT_EQ(all_keys(&ix), (std::vector<std::string>{"ADAMS#1", "JONES#3", "JONES#7", "JONES#12"}));
    char key[ENG_SLOT_KEY_BYTES] = "JONES";
    int32_t record = 0;
    idx_find_key(&ix, &record, key);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(record, 3);
    std::strcpy(key, "JONAS");
    idx_find_key(&ix, &record, key);
    EXPECT_FALSE(eng_ok);
    idx_close(&ix);
}

TEST_F(IndexFile, UniqueIndexRefusesAndDeleteReturnsTheNumber) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\U.K1", 10, 0);
    add(&ix, 5, "K");
    // In an index without duplicates the key alone decides, so another record number does not
    // help.
    add(&ix, 6, "K");
    EXPECT_FALSE(eng_ok);
    add(&ix, 8, "N");
    char key[ENG_SLOT_KEY_BYTES] = "M";
    int32_t record = 0;
    // Unlike idx_find_key, this search accepts the next greater key and writes it, with its
    // record, into the caller's variables: M yields N. Beyond the last key, as with O, it fails.
    idx_search_key(&ix, &record, key);
    EXPECT_TRUE(eng_ok);
    EXPECT_STREQ(key, "N");
    EXPECT_EQ(record, 8);
    std::strcpy(key, "O");
    idx_search_key(&ix, &record, key);
    EXPECT_FALSE(eng_ok);
    std::strcpy(key, "K");
    record = 0;
    // The record goes in as 0 and comes back as 5: without duplicates the key is enough to find
    // the entry, and the caller learns which record it named.
    idx_delete_key(&ix, &record, key);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(record, 5);
    idx_delete_key(&ix, &record, key);
    EXPECT_FALSE(eng_ok);
    idx_reset_position(&ix);
    std::strcpy(key, "");
    // Straight after a reset, a step backwards starts from the end and gives the largest key.
    idx_prev_key(&ix, &record, key);
    EXPECT_TRUE(eng_ok);
    EXPECT_STREQ(key, "N");
    idx_close(&ix);
}

TEST_F(IndexFile, LongKeyIsCutInTheCallersBuffer) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\C.K1", 8, 0);
    char key[ENG_SLOT_KEY_BYTES] = "ABCDEFGHIJKL";
    idx_add_key(&ix, 1, key);
    EXPECT_STREQ(key, "ABCDEFGH");
    // The probe is cut to eight characters as well, so it matches although its tail differs. Keys
    // that agree in the first eight characters are one key to this index.
    char probe[ENG_SLOT_KEY_BYTES] = "ABCDEFGHXYZ";
    int32_t record = 0;
    idx_find_key(&ix, &record, probe);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(record, 1);
    idx_close(&ix);
}

TEST_F(IndexFile, DeletingEveryKeyFreesEveryPageAndAddReusesThem) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\E.K1", 6, 0);
    // Two levels hold at most 36 + 37 * 36 = 1368 keys, so 2000 need a third.
    const int n = 2000;  // three levels
    // 7919 and 2000 share no factor, so each key from K0000 to K1999 is added once, in mixed
    // order: i = 1 gives K1919. The deletes below use 31 in the same way, for a different order.
    for (int i = 0; i < n; ++i) add(&ix, i + 1, key_of((i * 7919) % n));
    idx_close(&ix);
    EXPECT_EQ(check_problems("", 0, {{"D:\\E.K1", 6, false}}), "");
    chk_report full = chk_check_files("", 0, {{"D:\\E.K1", 6, false}});
    EXPECT_EQ(full.indexes[0].keys, n);
    EXPECT_EQ(full.indexes[0].height, 3);
    const int32_t pages = full.indexes[0].pages;
    idx_open(&ix, "D:\\E.K1", 6, 0);
    for (int i = 0; i < n; ++i) {
        std::string k = key_of((i * 31) % n);
        std::vector<char> buffer(k.begin(), k.end());
        buffer.push_back('\0');
        int32_t record = 0;
        idx_delete_key(&ix, &record, buffer.data());
        ASSERT_TRUE(eng_ok) << k;
    }
    EXPECT_EQ(ix.root, 0);
    idx_close(&ix);
    chk_report empty = chk_check_files("", 0, {{"D:\\E.K1", 6, false}});
    EXPECT_TRUE(empty.sound());
    // As many pages are free now as the full tree used, so no page was lost on the way down to
    // root 0.
    EXPECT_EQ(empty.indexes[0].free_pages, pages);
    const size_t size = bytes("E.K1").size();
    idx_open(&ix, "D:\\E.K1", 6, 0);
    add(&ix, 1, "AGAIN");
    idx_close(&ix);
    // The size stays the same because the new root takes a page from the free chain and the file
    // is not extended.
    EXPECT_EQ(bytes("E.K1").size(), size);
}

// The key form is fixed per index when it is made or opened: a change of
// the form in force while an index is open does not reach its pages, and
// no profile change is taken while the cache holds pages.
TEST_F(IndexFile, KeyFormIsFixedPerIndexAndNoProfileChangeWhilePagesAreCached) {
    // Static, because the engine keeps a pointer to the selected profile, as the check on
    // eng_profile_active below shows.
    static eng_profile own = eng_main_profile;
    own.key_form = eng_key_form::nul_ended;
    ASSERT_TRUE(eng_select_profile(&own));
    // Run after the selection, since it takes the cache size and first handle from the active
    // profile.
    reset_engine(false);
    idx_file_block ix{};
    idx_make(&ix, "D:\\FORM.K1", 8, 0);
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            char k[ENG_SLOT_KEY_BYTES];
            std::snprintf(k, sizeof k, "K%05d", i);
            idx_add_key(&ix, i + 1, k);
        }
    };
    add(0, 100);
    EXPECT_FALSE(eng_select_profile(&eng_main_profile)) << "pages not yet written would be lost";
    EXPECT_EQ(eng_profile_active, &own);
    // Keys 100 to 199 are added under the changed setting, but must be stored in the form the
    // index took when it was made.
    own.key_form = eng_key_form::length_prefixed;  // switched in place with the index open
    add(100, 200);
    idx_close(&ix);
    ASSERT_EQ(eng_error_latched, 0);

    // Set back before the open, which fixes the form anew. Had the second hundred been stored in
    // the other form, this walk would not read all 200 keys properly.
    own.key_form = eng_key_form::nul_ended;
    idx_open(&ix, "D:\\FORM.K1", 8, 0);
    ASSERT_TRUE(eng_ok);
    int count = 0;
    char k[ENG_SLOT_KEY_BYTES];
    int32_t n = 0;
    for (idx_next_key(&ix, &n, k); eng_ok; idx_next_key(&ix, &n, k)) ++count;
    EXPECT_EQ(count, 200);
    EXPECT_EQ(eng_error_latched, 0);
    idx_close(&ix);
    // Accepted now because the close has left no pages in the cache. It also gives the main
    // profile back to the tests that follow in this process.
    EXPECT_TRUE(eng_select_profile(&eng_main_profile));
}
