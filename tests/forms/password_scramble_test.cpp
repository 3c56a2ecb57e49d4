#include "forms/password_scramble.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> scramble(const std::string& text, uint8_t mode, uint8_t level) {
    std::vector<uint8_t> out(text.size());
    sec_scramble_bytes(out.data(), mode, reinterpret_cast<const uint8_t*>(text.data()), text.size(), level);
    return out;
}

}  // namespace

TEST(PasswordScramble, RoundTripsEveryLevelAndLength) {
    const std::string source = "SE\x01CRET\xFE\xFF\x00Z9";
    for (uint8_t level = 0; level <= 9; ++level) {
        for (size_t n = 0; n <= source.size(); ++n) {
            const std::string text = source.substr(0, n);
            const std::vector<uint8_t> hidden = scramble(text, SEC_SCRAMBLE, level);
            std::vector<uint8_t> back(n);
            sec_scramble_bytes(back.data(), SEC_UNSCRAMBLE, hidden.data(), n, level);
            EXPECT_EQ(std::string(back.begin(), back.end()), text) << "level " << int(level) << " n " << n;
        }
    }
}

TEST(PasswordScramble, PositionsFollowTheSelfInverseMap) {
    // With all shifts cancelled out (unscramble of a scramble is tested
    // above), the order alone: n = 8 takes 2,1,0,7,6,5,4,3; n = 3 reverses;
    // n = 2 keeps the order.
    const struct {
        std::string text;
        std::string order;
    } cases[] = {{"ABCDEFGH", "CBAHGFED"}, {"ABC", "CBA"}, {"AB", "AB"}, {"A", "A"}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> hidden = scramble(c.text, SEC_SCRAMBLE, 9);
        for (size_t i = 0; i < c.text.size(); ++i) {
            const size_t j = static_cast<size_t>(c.order[i] - 'A');
            const auto shift = static_cast<uint8_t>(sec_scramble_table[(j + 1) % 8]);
            EXPECT_EQ(hidden[i], static_cast<uint8_t>(c.text[j] + shift)) << c.text << " at " << i;
        }
    }
}

TEST(PasswordScramble, LevelShiftsEveryByte) {
    // Level 9 adds nothing; each level below adds one more.
    const std::vector<uint8_t> top = scramble("PASSWORD", SEC_SCRAMBLE, 9);
    const std::vector<uint8_t> low = scramble("PASSWORD", SEC_SCRAMBLE, 4);
    for (size_t i = 0; i < top.size(); ++i) EXPECT_EQ(static_cast<uint8_t>(top[i] + 5), low[i]);
    // And a text scrambled at one level does not come back at another.
    std::vector<uint8_t> wrong(8);
    sec_scramble_bytes(wrong.data(), SEC_UNSCRAMBLE, low.data(), 8, 9);
    EXPECT_NE(std::string(wrong.begin(), wrong.end()), "PASSWORD");
}

TEST(PasswordScramble, NoCharacterFrom20hToFEhScramblesToZero) {
    for (uint8_t level = 0; level <= 9; ++level) {
        for (int c = 0x20; c <= 0xFE; ++c) {
            for (size_t pos = 0; pos < SEC_PASSWORD_LENGTH; ++pos) {
                std::array<char, 8> field;
                field.fill(' ');
                field[pos] = static_cast<char>(c);
                std::array<char, 8> hidden;
                sec_scramble(hidden.data(), SEC_SCRAMBLE, field.data(), level);
                EXPECT_EQ(std::memchr(hidden.data(), 0, hidden.size()), nullptr)
                    << "char " << c << " level " << int(level) << " pos " << pos;
            }
        }
    }
}

TEST(PasswordScramble, OutputMayBeTheInput) {
    char field[8];
    std::memcpy(field, "OPEN SES", 8);
    sec_scramble(field, SEC_SCRAMBLE, field, 3);
    EXPECT_NE(std::memcmp(field, "OPEN SES", 8), 0);
    sec_scramble(field, SEC_UNSCRAMBLE, field, 3);
    EXPECT_EQ(std::memcmp(field, "OPEN SES", 8), 0);
}
