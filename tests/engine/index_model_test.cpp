// Random adds, deletes, finds, searches and walks against an ordered model,
// for unique and duplicate indexes and several key lengths, with the tree
// checked as it goes; the same run in shared and exclusive mode must leave
// the same bytes.
#include <cstring>
#include <iterator>
#include <random>
#include <set>

#include "engine_fixture.h"

namespace {

struct entry {
    std::string key;  // std::string orders by unsigned bytes, as the engine
    int32_t record;
    bool operator<(const entry& o) const { return key != o.key ? key < o.key : record < o.record; }
};

struct model_case {
    int key_length;
    bool duplicates;
};

class IndexModel : public EngineTest, public ::testing::WithParamInterface<model_case> {
protected:
    // Runs the seeded sequence on the named index; *out gets the file's bytes.
    void run(const std::string& file, bool shared, int operations, std::vector<uint8_t>* out) {
        reset_engine(shared);
        const model_case c = GetParam();
        const std::string dos = "D:\\" + file;
        idx_file_block ix{};
        idx_make(&ix, dos.c_str(), c.key_length, c.duplicates);
        EXPECT_TRUE(eng_ok);
        std::mt19937 rng(1234 + c.key_length * 2 + c.duplicates);
        std::set<entry> model;  // unique: one entry per key
        auto position = model.end();  // end: no position
        int max_height = 0;
        int32_t next_record = 1;
        auto random_key = [&] {
            std::uniform_int_distribution<int> length(0, c.key_length + 2);
            // A small alphabet for collisions, with bytes above 127.
            static const char alphabet[] = "ABCab\x80\xE9z";
            std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
            std::string k;
            for (int i = length(rng); i > 0; --i) k += alphabet[pick(rng)];
            return k;
        };
        auto cut = [&](std::string k) { return k.substr(0, static_cast<size_t>(c.key_length)); };
        auto existing = [&]() -> entry {
            std::uniform_int_distribution<size_t> at(0, model.size() - 1);
            return *std::next(model.begin(), static_cast<std::ptrdiff_t>(at(rng)));
        };
        auto first_at_least = [&](const std::string& k) {
            return model.lower_bound({k, c.duplicates ? 0 : INT32_MIN});
        };
        auto unique_find = [&](const std::string& k) {
            auto it = model.lower_bound({k, INT32_MIN});
            return it != model.end() && it->key == k ? it : model.end();
        };
        char key[ENG_SLOT_KEY_BYTES + 8];
        auto set_key = [&](const std::string& k) { std::memcpy(key, k.c_str(), k.size() + 1); };
        auto expect_at = [&](std::set<entry>::iterator it, int32_t record, int step) {
            EXPECT_EQ(std::string(key), it->key) << "step " << step;
            EXPECT_EQ(record, it->record) << "step " << step;
        };

        for (int step = 0; step < operations; ++step) {
            const int phase = step * 3 / operations;  // grow, shrink, mixed
            std::uniform_int_distribution<int> roll(0, 99);
            int r = roll(rng);
            int add_share = phase == 0 ? 75 : phase == 1 ? 15 : 40;
            int32_t record = 0;
            if (r < add_share || model.empty()) {
                std::string k = random_key();
                int32_t n = c.duplicates && !model.empty() && roll(rng) < 30 ? existing().record : next_record++;
                set_key(k);
                idx_add_key(&ix, n, key);
                ASSERT_EQ(std::string(key), cut(k));
                bool expect_added = c.duplicates ? model.count({cut(k), n}) == 0
                                                 : unique_find(cut(k)) == model.end();
                ASSERT_EQ(eng_ok != 0, expect_added) << "add step " << step;
                if (expect_added) model.insert({cut(k), n});
                position = model.end();
            } else if (r < add_share + 30) {
                bool present = roll(rng) < 80;
                entry e = present ? existing() : entry{cut(random_key()), next_record + 5};
                set_key(e.key);
                record = e.record;
                idx_delete_key(&ix, &record, key);
                auto it = c.duplicates ? model.find(e) : unique_find(e.key);
                ASSERT_EQ(eng_ok != 0, it != model.end()) << "delete step " << step;
                if (it != model.end()) {
                    EXPECT_EQ(record, it->record);
                    model.erase(it);
                }
                position = model.end();
            } else if (r < add_share + 40) {
                std::string k = roll(rng) < 50 && !model.empty() ? existing().key : cut(random_key());
                set_key(k);
                idx_find_key(&ix, &record, key);
                if (c.duplicates) {
                    auto it = first_at_least(k);
                    ASSERT_EQ(eng_ok != 0, it != model.end() && it->key == k) << "find step " << step;
                    if (it != model.end()) expect_at(it, record, step);
                    position = it;
                } else {
                    auto it = unique_find(k);
                    ASSERT_EQ(eng_ok != 0, it != model.end()) << "find step " << step;
                    if (it != model.end()) {
                        EXPECT_EQ(record, it->record);
                        position = it;
                    } else {
                        auto after = model.lower_bound({k, INT32_MIN});
                        position = after == model.begin() ? model.end() : std::prev(after);
                    }
                }
            } else if (r < add_share + 50) {
                std::string k = cut(random_key());
                set_key(k);
                idx_search_key(&ix, &record, key);
                auto it = first_at_least(k);
                ASSERT_EQ(eng_ok != 0, it != model.end()) << "search step " << step;
                if (it != model.end()) expect_at(it, record, step);
                position = it;
            } else {
                bool forward = roll(rng) < 50;
                int walk = roll(rng) % 8 + 1;
                for (int w = 0; w < walk; ++w) {
                    auto expect = model.end();
                    if (forward) {
                        expect = position != model.end() ? std::next(position) : model.begin();
                        idx_next_key(&ix, &record, key);
                    } else {
                        if (position == model.end() && !model.empty()) expect = std::prev(model.end());
                        if (position != model.end() && position != model.begin()) expect = std::prev(position);
                        idx_prev_key(&ix, &record, key);
                    }
                    ASSERT_EQ(eng_ok != 0, expect != model.end()) << "walk step " << step;
                    if (expect != model.end()) expect_at(expect, record, step);
                    position = expect;
                }
            }
            ASSERT_EQ(eng_error_latched, 0);
            if (step % 500 == 499) {
                idx_close(&ix);
                ASSERT_EQ(check_problems("", 0, {{dos, c.key_length, c.duplicates}}), "") << "step " << step;
                chk_report stats = chk_check_files("", 0, {{dos, c.key_length, c.duplicates}});
                if (stats.indexes[0].height > max_height) max_height = stats.indexes[0].height;
                idx_open(&ix, dos.c_str(), c.key_length, c.duplicates);
                ASSERT_TRUE(eng_ok);
                position = model.end();
            }
        }
        idx_close(&ix);
        chk_report report = chk_check_files("", 0, {{dos, c.key_length, c.duplicates}});
        EXPECT_TRUE(report.sound());
        EXPECT_EQ(report.indexes[0].keys, static_cast<int32_t>(model.size()));
        if (c.key_length > 1) {
            EXPECT_GE(max_height, 3);  // splits, borrows and merges below inner pages
        }
        *out = bytes(file);
    }
};

}  // namespace

// Both modes, each with the main profile's four cache slots and with more,
// write the same bytes.
TEST_P(IndexModel, MatchesAnOrderedSetAndBothModesWriteTheSameBytes) {
    const int32_t grown = eng_exclusive_cache_slots;
    std::vector<uint8_t> exclusive;
    run("EXCL.IDX", false, 12000, &exclusive);
    if (HasFailure()) return;
    std::vector<uint8_t> exclusive4;
    eng_exclusive_cache_slots = 4;
    run("EXCL4.IDX", false, 12000, &exclusive4);
    eng_exclusive_cache_slots = grown;
    EXPECT_TRUE(exclusive == exclusive4) << "files differ: " << exclusive.size() << " vs " << exclusive4.size();
    std::vector<uint8_t> shared;
    run("SHARED.IDX", true, 12000, &shared);
    EXPECT_TRUE(exclusive == shared) << "files differ: " << exclusive.size() << " vs " << shared.size();
    static eng_profile wide = eng_main_profile;
    wide.cache_slots = 32;
    ASSERT_TRUE(eng_select_profile(&wide));
    std::vector<uint8_t> shared32;
    run("SHARED32.IDX", true, 12000, &shared32);
    ASSERT_TRUE(eng_select_profile(&eng_main_profile));
    EXPECT_TRUE(exclusive == shared32) << "files differ: " << exclusive.size() << " vs " << shared32.size();
}

INSTANTIATE_TEST_SUITE_P(KeysAndDuplicates, IndexModel,
                         ::testing::Values(model_case{1, false}, model_case{1, true},
                                           model_case{5, false}, model_case{5, true},
                                           model_case{41, false}, model_case{41, true}),
                         [](const auto& info) {
                             return "K" + std::to_string(info.param.key_length) +
                                    (info.param.duplicates ? "Dup" : "Unique");
                         });
