// The page record and STATUS record layouts, key order and the checks made
// on every page read from disk.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/data_file.h"
#include "engine/index_page.h"

namespace {

// Builds a page in memory with items counted from 1; items[0] carries only the leftmost child.
// With first_child 7 and two keys the children are 7, 8, 9 and the records 101, 102. A first_child
// of 0 gives every child 0, which makes the page a leaf.
idx_page page_of(std::initializer_list<const char*> keys, int32_t first_child = 0) {
    idx_page page{};
    int i = 0;
    page.items[0].child = first_child;
    for (const char* key : keys) {
        ++i;
        page.items[i].record = 100 + i;
        page.items[i].child = first_child == 0 ? 0 : first_child + i;
        std::strcpy(page.items[i].key, key);
    }
    page.count = static_cast<uint8_t>(i);
    return page;
}

// 1000 bounds the child references: a child of 1000 is already refused below. root lets a page
// with no keys pass.
idx_page_limits limits(int k, bool root = false) { return {k, 1000, false, root}; }

}  // namespace

TEST(StatusRecord, FieldsAreLittleEndianInOrder) {
    uint8_t out[20];
    // Five different values, so that two fields changing places would show; 0x01020304 also shows
    // the byte order, coming out as 4, 3, 2, 1.
    rec_encode_status({-1, 2, 0x01020304, 7, 32}, out);
    const uint8_t expected[20] = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 4, 3, 2, 1,
                                  7, 0, 0, 0, 32, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, expected, 20));
    rec_status_image back = rec_decode_status(out);
    EXPECT_EQ(back.first_free, -1);
    EXPECT_EQ(back.root_page, 0x01020304);
    EXPECT_EQ(back.record_length, 32);
}

TEST(PageLayout, RecordSizeAndItemPlaces) {
    // 5 bytes, then 36 items of K + 9: 5 + 36 x 29 = 1049, and 5 + 36 x 50 = 1805 for K = 41.
    EXPECT_EQ(eng_page_record_size(20), 1049);
    EXPECT_EQ(eng_page_record_size(41), 1805);
    std::vector<uint8_t> out(static_cast<size_t>(eng_page_record_size(4)));
    idx_page page = page_of({"AB", "ABCD"}, 7);
    idx_encode_page(page, 4, eng_key_form::nul_ended, out.data());
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 7);                   // leftmost child
    const size_t second = 5 + 1 * (4 + 9);  // item 1 (from 0) at 5 + i x (K + 9)
    EXPECT_EQ(out[second], 102);            // data record
    EXPECT_EQ(out[second + 4], 9);          // child
    // Five bytes compared, the NUL included: a key of full length K = 4 still keeps its end, which
    // is why an item takes K + 9 and not K + 8.
    EXPECT_EQ(0, std::memcmp(&out[second + 8], "ABCD", 5));
    idx_page back{};
    ASSERT_TRUE(idx_decode_page(out.data(), limits(4), eng_key_form::nul_ended, &back));
    EXPECT_EQ(back.count, 2);
    EXPECT_EQ(back.leftmost(), 7);
    EXPECT_STREQ(back.items[2].key, "ABCD");
    EXPECT_EQ(back.items[2].child, 9);
}

TEST(PageLayout, LengthPrefixedKeys) {
    std::vector<uint8_t> out(static_cast<size_t>(eng_page_record_size(8)));
    idx_page page = page_of({"ABC"});
    idx_encode_page(page, 8, eng_key_form::length_prefixed, out.data());
    // The length byte stands where the other form has its first character, so the text starts one
    // byte later.
    EXPECT_EQ(out[5 + 8], 3);
    EXPECT_EQ(0, std::memcmp(&out[5 + 9], "ABC", 3));
    idx_page back{};
    ASSERT_TRUE(idx_decode_page(out.data(), limits(8), eng_key_form::length_prefixed, &back));
    EXPECT_STREQ(back.items[1].key, "ABC");
}

TEST(PageLayout, DamagedPagesAreRefused) {
    const int k = 4;
    std::vector<uint8_t> good(static_cast<size_t>(eng_page_record_size(k)));
    idx_encode_page(page_of({"A", "B", "C"}, 10), k, eng_key_form::nul_ended, good.data());
    idx_page back{};
    // The undamaged page must pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(idx_decode_page(good.data(), limits(k), eng_key_form::nul_ended, &back));

    struct damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
    };
    // Item 1 starts at byte 5: record at 5, child at 9, key at 13 to 17. The bytes E8 03 make its
    // child 1000, the first value outside the limit; a child of 0 clashes with the leftmost child
    // 10; five X fill the key's K + 1 bytes, leaving no NUL; Z puts the first key after B.
    const damage cases[] = {
        {"count over 36", [](std::vector<uint8_t>& b) { b[0] = 37; }},
        {"count 0 outside the root", [](std::vector<uint8_t>& b) { b[0] = 0; }},
        {"child outside the file", [](std::vector<uint8_t>& b) { b[5 + 4] = 0xE8; b[5 + 5] = 3; }},
        {"leaf and inner references mixed", [](std::vector<uint8_t>& b) { std::memset(&b[5 + 4], 0, 4); }},
        {"key without its NUL", [](std::vector<uint8_t>& b) { std::memset(&b[5 + 8], 'X', 5); }},
        {"keys out of order", [](std::vector<uint8_t>& b) { b[5 + 8] = 'Z'; }},
    };
    for (const damage& d : cases) {
        // A new copy for each case, so that damages don't add up.
        std::vector<uint8_t> bad = good;
        d.apply(bad);
        EXPECT_FALSE(idx_decode_page(bad.data(), limits(k), eng_key_form::nul_ended, &back)) << d.what;
    }
    // Only the count changes: with root set, the same zero count refused above is accepted.
    std::vector<uint8_t> empty_root = good;
    empty_root[0] = 0;
    EXPECT_TRUE(idx_decode_page(empty_root.data(), limits(k, true), eng_key_form::nul_ended, &back));
}

TEST(KeyOrder, UnsignedBytesThenRecordNumberWithDuplicates) {
    idx_item item{5, 0, "Z"};
    EXPECT_EQ(idx_compare("a", 0, item, false), 1);   // lower case after upper case
    EXPECT_EQ(idx_compare("Y", 0, item, false), -1);
    // Without duplicates the record number plays no part: 0 against the item's 5 still compares
    // equal.
    EXPECT_EQ(idx_compare("Z", 0, item, false), 0);
    EXPECT_EQ(idx_compare("Z", 3, item, true), -1);
    EXPECT_EQ(idx_compare("Z", 9, item, true), 1);
    EXPECT_EQ(idx_compare("Z", 5, item, true), 0);
    EXPECT_EQ(idx_compare("ZA", 0, item, false), 1);  // the longer after its prefix
    // As a signed char 0x80 would be negative and sort before z.
    idx_item high{1, 0, "\x80"};
    EXPECT_EQ(idx_compare("z", 0, high, false), -1);  // above 127 after all ASCII
}

TEST(KeyOrder, SearchInsidePage) {
    idx_page page = page_of({"B", "D", "F"});
    int found = 0;
    int less = -1;
    EXPECT_TRUE(idx_search_page(page, "D", 0, false, &found, &less));
    EXPECT_EQ(found, 2);
    // less is the number of the last item below the key: C falls after B, item 1, and A before all
    // items gives 0, the place that holds the leftmost child.
    const struct {
        const char* key;
        int less;
    } misses[] = {{"A", 0}, {"C", 1}, {"E", 2}, {"G", 3}};
    for (const auto& m : misses) {
        EXPECT_FALSE(idx_search_page(page, m.key, 0, false, &found, &less)) << m.key;
        EXPECT_EQ(less, m.less) << m.key;
    }
    char key[] = "ABCDEFGH";
    idx_cut_key(key, 5);
    EXPECT_STREQ(key, "ABCDE");
}
