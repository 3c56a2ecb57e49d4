// A small practice file set in D:\DATA of a scratch directory: the data
// files and indexes made empty, records written through the engine with
// the file-set definitions, fields read back, and the engine's checker run
// over a whole file with every index.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "engine/file_check.h"
#include "tests/engine/engine_fixture.h"

class PracticeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directory(root + "/DATA");
        rpt_field_setup();
    }
    void TearDown() override {
        close_set();
        EngineTest::TearDown();
    }

    static std::string dos_name(const char* name) { return std::string("D:\\DATA\\") + name; }

    // Every data file and index of the set, empty, and open.
    void make_set() {
        close_set();
        for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
            files_[f].data = std::make_unique<rec_file_block>();
            rec_make_file(files_[f].data.get(), dos_name(rpt_file_names[f][0]).c_str(), rpt_record_lengths[f]);
            ASSERT_EQ(eng_ok, 1) << rpt_file_names[f][0];
            for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
                const rpt_index_def& index_def = rpt_indexes[f][i];
                if (index_def.key_length == 0) continue;
                files_[f].index[i] = std::make_unique<idx_file_block>();
                idx_make(files_[f].index[i].get(), dos_name(rpt_file_names[f][i]).c_str(), index_def.key_length,
                         index_def.duplicates);
                ASSERT_EQ(eng_ok, 1) << rpt_file_names[f][i];
            }
        }
    }
    // The set's files opened again, as they are on disk.
    void open_set() {
        close_set();
        for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
            files_[f].data = std::make_unique<rec_file_block>();
            rec_open_file(files_[f].data.get(), dos_name(rpt_file_names[f][0]).c_str(), rpt_record_lengths[f]);
            ASSERT_EQ(eng_ok, 1) << rpt_file_names[f][0];
            for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
                const rpt_index_def& index_def = rpt_indexes[f][i];
                if (index_def.key_length == 0) continue;
                files_[f].index[i] = std::make_unique<idx_file_block>();
                idx_open(files_[f].index[i].get(), dos_name(rpt_file_names[f][i]).c_str(), index_def.key_length,
                         index_def.duplicates);
                ASSERT_EQ(eng_ok, 1) << rpt_file_names[f][i];
            }
        }
    }
    void close_set() {
        for (open_file& f : files_) {
            if (f.data) rec_close_file(f.data.get());
            f.data.reset();
            for (auto& index : f.index) {
                if (index) idx_close(index.get());
                index.reset();
            }
        }
    }
    rec_file_block* data(int file) { return files_[file].data.get(); }

    static void set_field(int file, const std::string& name, const std::string& text) {
        EXPECT_TRUE(rpt_set_field_text(file, name.c_str(), text.c_str())) << name;
    }
    // A field of the current record, trailing blanks cut.
    static std::string field(int file, const char* name) {
        const char* value = rpt_field_value(file, name);
        if (value == nullptr) return "?";
        std::string text = value;
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The record in the buffer added live to the open file, with a key in
    // every index when with_keys; its number.
    int32_t add_record(int file, bool with_keys) {
        std::memset(rpt_records[file], 0, 4);
        int32_t record = 0;
        rec_add(data(file), &record, rpt_records[file]);
        EXPECT_EQ(eng_ok, 1);
        for (int i = 1; with_keys && i <= RPT_INDEX_COUNT; ++i) {
            if (!files_[file].index[i]) continue;
            char key[RPT_KEY_BUFFER];
            rpt_index_key_text(key, file, i);
            idx_add_key(files_[file].index[i].get(), record, key);
        }
        return record;
    }

    // The checker over a data file and every index, each key at the offset
    // of its first key field.
    static chk_report check_file(int file) {
        std::vector<chk_index_def> index_defs;
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            const rpt_index_def& index_def = rpt_indexes[file][i];
            if (index_def.key_length == 0) continue;
            index_defs.push_back({dos_name(rpt_file_names[file][i]), index_def.key_length, index_def.duplicates != 0,
                                  rpt_field_offset(file, index_def.key_fields[0])});
        }
        return chk_check_files(dos_name(rpt_file_names[file][0]), rpt_record_lengths[file], index_defs);
    }
    static std::string problems(const chk_report& report) {
        std::string out;
        for (const chk_problem& p : report.problems) out += std::string(chk_kind_name(p.kind)) + ": " + p.text + "\n";
        return out;
    }
    // Files named QKFIX.* or QKOLD.* in the data directory.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(root + "/DATA")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("QKFIX.", 0) == 0 || name.rfind("QKOLD.", 0) == 0) out.push_back(name);
        }
        return out;
    }

private:
    struct open_file {
        std::unique_ptr<rec_file_block> data;
        std::unique_ptr<idx_file_block> index[RPT_INDEX_COUNT + 1];
    };
    open_file files_[RPT_FILE_COUNT + 1];
};
