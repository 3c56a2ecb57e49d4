/*
 * Checks the DOS memory budget, country settings, path and argument handling and clock calls. The
 * budget, the drive map and the argument list are process-wide state that outlives the call
 * setting it, so tests set what they need first and later checks build on earlier calls. Country
 * parsing fills a caller's struct instead, and the clock is checked by ranges alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dos_country.h"
#include "platform/dos_memory.h"
#include "platform/dos_path.h"
#include "platform/dos_program.h"

namespace {

TEST(DosMemory, BudgetLimitsAllocationAndLargestFree) {
    dos_memory_set_budget(1024);
    uint32_t base = dos_memory_in_use();
    // The exact figures below need an empty start, so a block still held from an earlier test
    // stops this one here.
    ASSERT_EQ(base, 0u);
    EXPECT_EQ(dos_largest_free(), 1024);
    void* a = dos_memory_alloc(1000); // rounded to 1008
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dos_largest_free(), 16);
    // Sizes go up to a multiple of 16: 1000 becomes 1008 and leaves 1024 - 1008 = 16, so 17 would
    // need 32 and is refused, while the next request for 16 fits exactly.
    EXPECT_EQ(dos_memory_alloc(17), nullptr);
    void* b = dos_alloc(16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(dos_largest_free(), 0);
    EXPECT_EQ(dos_memory_free(a), 0);
    EXPECT_EQ(dos_free(b), 0);
    EXPECT_EQ(dos_memory_in_use(), 0u);
    EXPECT_EQ(dos_memory_free(nullptr), DOS_EBLOCK);
    EXPECT_EQ(dos_alloc(-1), nullptr);
    dos_memory_set_budget(0);
    // A budget of 0 lifts the limit; the answer is then the highest multiple of 16 that a signed
    // 32-bit int holds.
    EXPECT_EQ(dos_largest_free(), 0x7FFFFFF0);
    void* big = dos_memory_alloc(1u << 20);
    ASSERT_NE(big, nullptr);
    dos_memory_free(big);
}

TEST(DosCountry, SettingAndLocale) {
    dos_country_info c{};
    // After the three order letters come the decimal, thousands, date and time separators, one
    // character each, seven in all.
    ASSERT_TRUE(dos_country_parse("DMY,./:", &c));
    EXPECT_EQ(c.date_format, 1);
    EXPECT_EQ(c.decimal, ',');
    EXPECT_EQ(c.thousands, '.');
    EXPECT_EQ(c.date_separator, '/');
    EXPECT_EQ(c.time_separator, ':');
    ASSERT_TRUE(dos_country_parse("YMD. -.", &c));
    EXPECT_EQ(c.date_format, 2);
    EXPECT_EQ(c.thousands, ' ');
    EXPECT_FALSE(dos_country_parse("DMY,./", &c));
    EXPECT_FALSE(dos_country_parse("XYZ,./:", &c));
    // The C locale is the US one.
    dos_country_info us = dos_country_from_locale("C");
    EXPECT_EQ(us.date_format, 0);
    EXPECT_EQ(us.decimal, '.');
    EXPECT_EQ(us.thousands, ',');
    EXPECT_EQ(us.date_separator, '/');
    EXPECT_EQ(us.time_separator, ':');
}

TEST(DosProgram, OwnPathAndArguments) {
    dos_path_reset("C=/;D=/tmp");
    char dos[DOS_PATH_MAX];
    ASSERT_TRUE(dos_path_from_linux("/tmp/acct/bin/kinrec", dos, sizeof dos));
    EXPECT_STREQ(dos, "D:\\ACCT\\BIN\\KINREC"); // the deeper drive
    ASSERT_TRUE(dos_path_from_linux("/usr/bin/env", dos, sizeof dos));
    EXPECT_STREQ(dos, "C:\\USR\\BIN\\ENV");
    std::string deep = "/" + std::string(90, 'a');
    EXPECT_FALSE(dos_path_from_linux(deep.c_str(), dos, sizeof dos)); // never cut
    dos_path_reset("D=/tmp");
    EXPECT_FALSE(dos_path_from_linux("/usr/bin/env", dos, sizeof dos));

    dos_path_reset(nullptr);
    // The test program itself: its own path is its executable in DOS form.
    std::string own = dos_own_path();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.substr(0, 3), "C:\\");
    EXPECT_NE(own.find("QK_PLATFORM_TESTS"), std::string::npos);
    EXPECT_STREQ(dos_arg(0), own.c_str());
    const char* argv[] = {"ignored", "C:\\OFFICE", "QKGV00004321"};
    dos_set_arguments(3, argv);
    // The count includes slot 0, so the last valid index is 2, and both 3 and -1 give null.
    EXPECT_EQ(dos_arg_count(), 3);
    EXPECT_STREQ(dos_arg(2), "QKGV00004321");
    EXPECT_EQ(dos_arg(3), nullptr);
    EXPECT_EQ(dos_arg(-1), nullptr);
}

TEST(DosClockServices, FollowTheVirtualClock) {
    int y, m, d, wd, h, mi, s, hs;
    dos_get_date(&y, &m, &d, &wd);
    dos_get_time(&h, &mi, &s, &hs);
    EXPECT_GE(y, 1980);
    EXPECT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31 && wd >= 0 && wd <= 6);
    EXPECT_TRUE(h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && hs >= 0 && hs <= 99);
}

} // namespace
