// Memo block chains on real data files: the block bytes, store and read
// back, reuse and release of old blocks, and damaged chains.
#include <signal.h>

#include <cstring>
#include <fstream>

#include "apps/memo/memo_chain.h"
#include "engine/locks.h"
#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "tests/engine/station.h"
#include "memo_fixture.h"

namespace {

constexpr int L = 28;  // 20 characters of text a block
constexpr int S = L - 8;
constexpr int T = 4090;  // lines of 10

class MemoChain : public MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        make_data(L, 3);
    }
    std::string read_back(int32_t first, int limit = T) {
        std::string text(size_t(T), '?');
        memo_read_chain(&data, first, text.data(), T, limit);
        return text;
    }
    char field[4] = {0, 0, 0, 0};
};

}  // namespace

TEST_F(MemoChain, BlockBytesAreStatusTextAndNext) {
    std::string text = memo(T, {{0, "Hello"}});
    memo_store_chain(&data, field, text.c_str(), T);
    const int32_t first = memo_field_value(field);
    EXPECT_EQ(first, 4);  // after the three live records
    std::vector<uint8_t> block = record(first);
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 'H', 'e', 'l', 'l', 'o', ' ',
                                           ' ',  ' ',  ' ',  ' ',  ' ', ' ', ' ', ' ', ' ', ' ',
                                           ' ',  ' ',  ' ',  ' ',  0,   0,   0,   0};
    EXPECT_EQ(block, expected);
    // The field is the block number, little-endian.
    EXPECT_EQ(std::vector<uint8_t>(field, field + 4), (std::vector<uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(read_back(first), text);
}

// Which slices are stored: none for a blank text, the blank ones between
// text but never the blank ones after it; the last slice (10 characters,
// T mod S) is as short as the text.
TEST_F(MemoChain, TrailingBlankSlicesAreLeftOutBlankOnesBetweenAreStored) {
    struct Case {
        const char* name;
        std::string text;
        size_t blocks;
    };
    const Case cases[] = {
        {"blank", memo(T, {}), 0},
        {"first slice", memo(T, {{S - 1, "x"}}), 1},
        {"gap between", memo(T, {{0, "a"}, {2 * S, "c"}}), 3},
        {"a line across two blocks", memo(T, {{S - 5, "0123456789"}}), 2},
        {"last short slice", memo(T, {{T - 1, "z"}}), size_t((T + S - 1) / S)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char f[4] = {0, 0, 0, 0};
        const int32_t used_before = rec_used_count(&data);
        memo_store_chain(&data, f, c.text.c_str(), T);
        const int32_t first = memo_field_value(f);
        EXPECT_EQ(first == 0, c.blocks == 0);
        EXPECT_EQ(raw_chain(first).size(), c.blocks);
        EXPECT_EQ(rec_used_count(&data) - used_before, int32_t(c.blocks));
        EXPECT_EQ(read_back(first), c.text);
        for (int32_t n : raw_chain(first)) {
            EXPECT_EQ(uint32_t(memo_block_status(record(n).data())), MEMO_BLOCK_MARKER);
        }
    }
}

// A store writes the new text into fresh blocks and frees the old chain
// only after that (and after the owner, when it writes it): a memo that
// grows, shrinks or is edited down to blanks never rewrites a block of
// its old chain, and the old blocks go back to the free chain, where the
// next store finds them.
TEST_F(MemoChain, StoreWritesFreshBlocksThenFreesTheOldChain) {
    memo_store_chain(&data, field, memo(T, {{0, "one"}, {S, "two"}}).c_str(), T);
    const std::vector<int32_t> two = raw_chain(memo_field_value(field));
    ASSERT_EQ(two, (std::vector<int32_t>{5, 4}));  // added last slice first: 4 holds "two"

    std::string grown = memo(T, {{0, "A"}, {S, "B"}, {2 * S, "C"}, {3 * S, "D"}});
    memo_store_chain(&data, field, grown.c_str(), T);
    // "D" to "A" went into new blocks 6 to 9; 5 and 4 were freed after.
    EXPECT_EQ(raw_chain(memo_field_value(field)), (std::vector<int32_t>{9, 8, 7, 6}));
    EXPECT_EQ(read_back(memo_field_value(field)), grown);
    for (int32_t freed : {4, 5}) EXPECT_NE(uint32_t(memo_block_status(record(freed).data())), MEMO_BLOCK_MARKER);

    std::string shrunk = memo(T, {{0, "only"}});
    memo_store_chain(&data, field, shrunk.c_str(), T);
    EXPECT_EQ(raw_chain(memo_field_value(field)), (std::vector<int32_t>{4}));  // from the free chain
    EXPECT_EQ(read_back(memo_field_value(field)), shrunk);
    EXPECT_EQ(rec_used_count(&data), 3 + 1);
    for (int32_t freed : {9, 8, 7, 6}) EXPECT_NE(uint32_t(memo_block_status(record(freed).data())), MEMO_BLOCK_MARKER);

    memo_store_chain(&data, field, memo(T, {}).c_str(), T);
    EXPECT_EQ(memo_field_value(field), 0);
    EXPECT_EQ(rec_used_count(&data), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record(1).data()) + 4, 6), "live 1");
}

// The store with its owning record (record 1, the field at its bytes 4 to
// 7), killed after each of its writes in turn: the owner on disk always
// holds the old or the new text, whole.
TEST_F(MemoChain, AStoreKilledAfterAnyWriteLeavesTheOwnersOldOrNewText) {
    const std::string old_text = memo(T, {{0, "old first"}, {S, "old second"}, {2 * S, "old third"}});
    const std::string new_text = memo(T, {{0, "NEW 1"}, {S, "NEW 2"}, {2 * S, "NEW 3"}, {3 * S, "NEW 4"}});
    std::vector<uint8_t> owner = record(1);
    memo_store_chain(&data, reinterpret_cast<char*>(owner.data()) + 4, old_text.c_str(), T, 1, owner.data());
    ASSERT_EQ(read_back(memo_field_value(reinterpret_cast<char*>(record(1).data()) + 4)), old_text);
    rec_close_file(&data);
    const std::string path = root + "/MEMO.DAT";
    std::string saved;
    {
        std::ifstream in(path, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool finished = false;
    for (uint32_t kill_at = 1; !finished && kill_at < 40; ++kill_at) {
        SCOPED_TRACE(kill_at);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << saved;
        pid_t pid = fork_station([&] {
            eng_shared_mode = 1;
            rec_file_block mine{};
            rec_open_file(&mine, "D:\\MEMO.DAT", L);
            if (!eng_ok) return 10;
            std::vector<uint8_t> buffer = std::vector<uint8_t>(static_cast<size_t>(L));
            rec_get(&mine, 1, buffer.data());
            dos_fault_plan plan;
            plan.kill_after_write = kill_at;
            dos_fault_set(&plan);
            memo_store_chain(&mine, reinterpret_cast<char*>(buffer.data()) + 4, new_text.c_str(), T, 1,
                             buffer.data());
            dos_fault_set(nullptr);
            rec_close_file(&mine);
            return 0;
        });
        const int code = wait_station(pid);
        finished = code == 0;
        EXPECT_TRUE(code == 0 || code == 128 + SIGKILL) << code;
        rec_open_file(&data, "D:\\MEMO.DAT", L);
        ASSERT_TRUE(eng_ok);
        const std::string now = read_back(memo_field_value(reinterpret_cast<char*>(record(1).data()) + 4));
        EXPECT_TRUE(now == old_text || now == new_text) << now.substr(0, 80);
        if (finished) {
            EXPECT_EQ(now, new_text);
        }
        rec_close_file(&data);
    }
    EXPECT_TRUE(finished);
    rec_open_file(&data, "D:\\MEMO.DAT", L);
}

TEST_F(MemoChain, ReadStopsAtTheLimitAndFillsTheRestWithBlanks) {
    std::string text = memo(T, {{0, "first"}, {S, "second"}, {2 * S, "third"}});
    memo_store_chain(&data, field, text.c_str(), T);
    std::string got = read_back(memo_field_value(field), S + 3);
    EXPECT_EQ(got.substr(0, S + 3), text.substr(0, S + 3));
    EXPECT_EQ(got.substr(S + 3), std::string(size_t(T - S - 3), ' '));
}

// A damaged chain ends the walk: a loop, a number outside the file, a
// record that is no memo block (a live record, a freed one). Reading shows
// what came before; a store never writes into a record that is not one of
// the memo's own blocks and never loops.
TEST_F(MemoChain, DamagedChainsEndTheWalk) {
    struct Case {
        const char* name;
        int32_t bad_next;  // the next number written into the chain's second block
    };
    const Case cases[] = {
        {"loop to itself", 0},   // filled in below: the block's own number
        {"loop to the first", -1},
        {"past the end", 999},
        {"negative", -7},
        {"live record", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char f[4] = {0, 0, 0, 0};
        std::string text = memo(T, {{0, "A"}, {S, "B"}});
        memo_store_chain(&data, f, text.c_str(), T);
        std::vector<int32_t> chain = raw_chain(memo_field_value(f));
        ASSERT_EQ(chain.size(), 2u);
        std::vector<uint8_t> second = record(chain[1]);
        int32_t next = c.bad_next;
        if (std::string(c.name) == "loop to itself") next = chain[1];
        if (std::string(c.name) == "loop to the first") next = chain[0];
        std::memcpy(&second[size_t(L - 4)], &next, 4);  // little-endian host
        put_record(chain[1], second);

        EXPECT_EQ(read_back(memo_field_value(f)), text);
        const std::vector<uint8_t> live = record(2);
        std::string longer = memo(T, {{0, "x"}, {S, "y"}, {2 * S, "z"}});
        memo_store_chain(&data, f, longer.c_str(), T);
        EXPECT_EQ(record(2), live);
        EXPECT_EQ(read_back(memo_field_value(f)), longer);
        EXPECT_EQ(eng_error_latched, 0);
        memo_store_chain(&data, f, memo(T, {}).c_str(), T);
        EXPECT_EQ(memo_field_value(f), 0);
    }
    EXPECT_EQ(rec_used_count(&data), 3);
}

TEST_F(MemoChain, FieldPointingAtALiveRecordIsAnEmptyMemoAndStaysUntouched) {
    memo_set_field_value(field, 1);
    EXPECT_EQ(read_back(1), memo(T, {}));
    const std::vector<uint8_t> live = record(1);
    memo_store_chain(&data, field, memo(T, {{0, "new"}}).c_str(), T);
    EXPECT_EQ(record(1), live);
    EXPECT_EQ(memo_field_value(field), 4);
}

TEST(MemoPicture, WidthAndLines) {
    struct Case {
        const char* picture;
        bool ok;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"60*10", true, 60, 10}, {"1*1", true, 1, 1},     {"255*3", true, 255, 3},
        {"256*3", false, 0, 0},  {"60", false, 0, 0},     {"60*", false, 0, 0},
        {"60*0", false, 0, 0},   {"0*4", false, 0, 0},    {"*4", true, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        int w = 0;
        int n = 0;
        EXPECT_EQ(memo_parse_picture(c.picture, &w, &n), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(n, c.lines);
        }
    }
    EXPECT_EQ(memo_text_length(60), 4080);
    EXPECT_EQ(memo_text_length(64), 4096);
    EXPECT_EQ(memo_text_length(255), 4080);
}

// In shared mode each block addition is made under the STATUS lock: the
// wait warns each time another station holds it, and the store leaves the
// lock free.
TEST_F(MemoChain, SharedModeAdditionsTakeAndGiveBackTheStatusLock) {
    rec_close_file(&data);
    eng_shared_mode = 1;
    rec_open_file(&data, "D:\\MEMO.DAT", L);
    ASSERT_TRUE(eng_ok);
    int16_t other = -1;
    ASSERT_EQ(dos_open("D:\\MEMO.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other), 0);

    ASSERT_EQ(dos_lock(other, 0, 4, false), 0);
    static int warnings;
    static bool shown;
    static int16_t holder;
    static const MemoChain* self;
    warnings = 0;
    shown = false;
    holder = other;
    self = this;
    kbd_poll_hook = [] () -> int {
        const std::string all = self->screen_text();
        if (all.find("Warning !!") == std::string::npos) return 0;
        shown = shown || all.find("Locked Linked Status Record Encountered... You MUST wait "
                                  "until it is free") != std::string::npos;
        if (++warnings == 2) dos_lock(holder, 0, 4, true);
        return 0;
    };
    memo_lock_wait(&data, 0);
    EXPECT_TRUE(shown);
    EXPECT_GE(warnings, 2);
    EXPECT_EQ(dos_lock(other, 0, 4, false), DOS_ELOCK);  // held here now
    memo_lock_wait(&data, 1);

    memo_store_chain(&data, field, memo(T, {{0, "shared"}, {S, "two"}}).c_str(), T);
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_EQ(read_back(memo_field_value(field)), memo(T, {{0, "shared"}, {S, "two"}}));
    EXPECT_EQ(dos_lock(other, 0, 4, false), 0);  // given back
    dos_lock(other, 0, 4, true);
    dos_close(other);
}
