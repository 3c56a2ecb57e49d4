#include "forms/settings_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// size filler bytes with the marker's 8 characters put in at each offset.
std::vector<uint8_t> bytes_with_marker(size_t size, std::vector<size_t> offsets,
                                       const char* marker = EXE_SETTINGS_MARKER) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>('a' + i % 26);
    // A marker placed near the end is cut off there.
    for (size_t at : offsets) {
        std::memcpy(data.data() + at, marker, std::min(std::strlen(marker), size - at));
    }
    return data;
}

TEST(SettingsBlockScan, FindsTheMarkerWherever) {
    struct scan_case {
        const char* what;
        size_t size;
        std::vector<size_t> markers;
        int64_t found;
    } cases[] = {
        // The marker at offset 0 of bytes longer than a window: the scan as
        // first described stops once a window start would reach 0, without
        // reading that window, so the bytes in front of the last window read
        // are never searched and such a block would silently never be
        // stored. Ours reads the window at the start too, and only when no
        // later window held the marker: it finds every copy the other finds,
        // at the same offset, and a block at the start of the bytes (the
        // first block of a settings file) as well.
        {"only the block", 12, {0}, 0},
        {"start of a short file", 200, {0}, 0},
        {"start of a long file", 1000, {0}, 0},
        {"start, one window past the first", 300, {0}, 0},
        {"end of the file", 1000, {992}, 992},
        {"last bytes of a short file", 20, {12}, 12},
        // Cut by the boundary of the last window: 3 bytes before it.
        {"across a window boundary", 1000, {1000 - 256 - 3}, 1000 - 256 - 3},
        {"across the second boundary", 2000, {2000 - 256 - 246 - 4}, 2000 - 256 - 246 - 4},
        {"absent", 1000, {}, -1},
        {"empty", 0, {}, -1},
        // Scanning from the end finds the copy in the later window.
        {"two copies, windows apart", 1000, {10, 900}, 900},
    };
    for (const scan_case& c : cases) {
        std::vector<uint8_t> data = bytes_with_marker(c.size, c.markers);
        EXPECT_EQ(exe_find_marker(data.data(), data.size(), EXE_SETTINGS_MARKER), c.found)
            << c.what;
    }
}

TEST(SettingsBlockScan, AMismatchIsNotRetriedAsAStart) {
    // 94h 94h Q K P S K L _: the second 94h only breaks the partial match.
    std::vector<uint8_t> data = bytes_with_marker(100, {41});
    data[40] = 0x94;
    EXPECT_EQ(exe_find_marker(data.data(), data.size(), EXE_SETTINGS_MARKER), -1);
    data[40] = 'x';
    EXPECT_EQ(exe_find_marker(data.data(), data.size(), EXE_SETTINGS_MARKER), 41);
    // A marker cut off by the end of the bytes is not a match.
    std::vector<uint8_t> cut = bytes_with_marker(100, {95});
    EXPECT_EQ(exe_find_marker(cut.data(), cut.size(), EXE_SETTINGS_MARKER), -1);
}

TEST(SettingsBlockScan, ShortMarkersFindNothing) {
    std::vector<uint8_t> data = bytes_with_marker(50, {});
    EXPECT_EQ(exe_find_marker(data.data(), data.size(), "a"), -1);
    EXPECT_EQ(exe_find_marker(data.data(), data.size(), ""), -1);
    EXPECT_EQ(exe_find_marker(data.data(), data.size(), "ab"), 0);
}

TEST(SettingsBlockFormat, BytesAsLaidOut) {
    uint8_t bytes[EXE_SETTINGS_SIZE];
    exe_encode_settings({2, 600}, bytes);
    const uint8_t expected[EXE_SETTINGS_SIZE] = {0x94, 'Q', 'K', 'P', 'S', 'K',
                                                 'L',  '_', 0,   2,   0x58, 0x02};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    exe_settings back{};
    ASSERT_TRUE(exe_decode_settings(bytes, &back));
    EXPECT_EQ(back.layout_count, 2);
    EXPECT_EQ(back.saver_delay, 600);
    exe_encode_settings({0, -1}, bytes);
    ASSERT_TRUE(exe_decode_settings(bytes, &back));
    EXPECT_EQ(back.saver_delay, -1);
    bytes[3] = 'X';
    EXPECT_FALSE(exe_decode_settings(bytes, &back));

    uint8_t pw[EXE_PASSWORD_SIZE];
    exe_encode_password("ABCDEFGHIJ", pw);
    EXPECT_EQ(std::memcmp(pw, "\224QKPSWD_\0ABCDEFGH\0", EXE_PASSWORD_SIZE), 0);
    char text[EXE_PASSWORD_MAX + 1];
    ASSERT_TRUE(exe_decode_password(pw, text));
    EXPECT_STREQ(text, "ABCDEFGH");
    EXPECT_FALSE(exe_decode_password(bytes, text));
}

}  // namespace
