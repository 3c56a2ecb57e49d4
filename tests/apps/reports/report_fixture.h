// A small report file set in a scratch directory: the four data files and
// their indexes made empty in D:\DATA (the current directory D:\ gets the
// sort index), records added through the engine with every key, and
// readers of the fields and of the walk.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/sort_index.h"
#include "forms/pictures.h"
#include "forms/startup.h"
#include "tests/engine/engine_fixture.h"

using field_values = std::map<std::string, std::string>;

class ReportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directory(root + "/DATA");
        std::strcpy(cfg_data_path, "D:\\DATA");
        rpt_select_hook = nullptr;
        rpt_abort_hook = nullptr;
        rpt_output_handle = 0;
        use("STATMENT");
        rpt_field_setup();
    }
    void TearDown() override {
        rpt_close_files();
        rpt_select_hook = nullptr;
        use("STATMENT");
        EngineTest::TearDown();
    }

    static void use(const char* program) {
        const rpt_program_files* p = rpt_find_program(program);
        ASSERT_NE(p, nullptr) << program;
        rpt_use_program(*p);
    }

    // Every data file and index of the set, empty; the names listed in
    // leave_out are not made.
    static void make_set(const std::vector<std::string>& leave_out = {}) {
        rpt_field_setup();
        auto wanted = [&](const char* name) {
            for (const std::string& n : leave_out) {
                if (n == name) return false;
            }
            return true;
        };
        for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
            std::string name = std::string("D:\\DATA\\") + rpt_file_names[f][0];
            if (wanted(rpt_file_names[f][0])) {
                rec_file_block block{};
                rec_make_file(&block, name.c_str(), rpt_record_lengths[f]);
                ASSERT_EQ(eng_ok, 1) << name;
                rec_close_file(&block);
            }
            for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
                const rpt_index_def& index_def = rpt_indexes[f][i];
                if (index_def.key_length == 0 || !wanted(rpt_file_names[f][i])) continue;
                std::string index_name = std::string("D:\\DATA\\") + rpt_file_names[f][i];
                idx_file_block index{};
                idx_make(&index, index_name.c_str(), index_def.key_length, index_def.duplicates);
                ASSERT_EQ(eng_ok, 1) << index_name;
                idx_close(&index);
            }
        }
    }

    // Sets a field of the file's record buffer: character fields
    // left-aligned, numbers right-aligned, blank-padded to the field.
    static void set_field(int file, const std::string& name, const std::string& text) {
        char* value = rpt_field_value(file, name.c_str());
        ASSERT_NE(value, nullptr) << name;
        const fld_table& table = rpt_field_tables[file];
        for (int n = 0; n < table.field_count; ++n) {
            const fld_descriptor& field = table.fields[n];
            if (field.value != value) continue;
            const size_t width = static_cast<size_t>(rpt_field_bytes(field) - 1);
            std::string padded = text.substr(0, width);
            if (field.type == FLD_TYPE_NUMBER) {
                padded = std::string(width - padded.size(), ' ') + padded;
            } else {
                padded += std::string(width - padded.size(), ' ');
            }
            std::memcpy(value, padded.c_str(), width + 1);
        }
    }

    // Adds a live record with the values (other fields cleared) to the open
    // set, with its key in every index; returns its record number.
    static int32_t add(int file, const field_values& values) {
        rpt_clear_record(file);
        std::memset(rpt_files[file].record, 0, 4);
        for (const auto& [name, text] : values) set_field(file, name, text);
        int32_t record = 0;
        rec_add(rpt_files[file].data.get(), &record, rpt_files[file].record);
        EXPECT_EQ(eng_ok, 1);
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            idx_file_block* index = rpt_index_block(file, i);
            if (index == nullptr) continue;
            char key[RPT_KEY_BUFFER];
            rpt_key_text(key, file, i);
            idx_add_key(index, record, key);
            EXPECT_EQ(eng_ok, 1) << "index " << i << " key " << key;
        }
        return record;
    }

    // A field of the current record, trailing blanks cut.
    static std::string field(int file, const char* name) {
        const char* value = rpt_field_value(file, name);
        if (value == nullptr) return "?";
        std::string text = value;
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    // The walk as the two-level report loop makes it: one line per level-1
    // record (its field), each followed by the level-2 records' field.
    static std::vector<std::string> walk(const char* first_field, const char* second_field) {
        std::vector<std::string> lines;
        rpt_level_first(1);
        while (rpt_levels[1].present) {
            rpt_level_next(1);
            std::string line = field(RPT_PATIENT, first_field);
            while (rpt_levels[2].present) {
                rpt_level_next(2);
                line += " " + field(RPT_PAYMENT, second_field);
            }
            lines.push_back(line);
            if (lines.size() > 100) break;  // a walk that never ends
        }
        return lines;
    }

    // Level 1 alone in its order: PATK1 of each record.
    static std::vector<std::string> level_one_order() {
        std::vector<std::string> out;
        rpt_level_first(1);
        while (rpt_levels[1].present && out.size() < 50) {
            rpt_level_next(1);
            out.push_back(field(RPT_PATIENT, "PATK1"));
        }
        return out;
    }

    // The run's private directories ("QKnnnnnn.TMP") in a directory.
    static std::vector<std::string> private_dirs(const std::string& dir) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && name.size() == 12 && name.rfind("QK", 0) == 0 &&
                name.substr(8) == ".TMP") {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }
    // The Linux path of the one run's TEMP1.IDX in dir, empty when there is
    // not exactly one.
    static std::string sort_file_in(const std::string& dir) {
        const std::vector<std::string> dirs = private_dirs(dir);
        if (dirs.size() != 1 || !std::filesystem::exists(dirs[0] + "/TEMP1.IDX")) return "";
        return dirs[0] + "/TEMP1.IDX";
    }

    // The checker's report on TEMP1.IDX against PATIEN1.DAT. The sort
    // index stays open as made (only this station uses it), so it is
    // closed for the check and opened again after it.
    static chk_report sort_index_report() {
        idx_file_block* sort = rpt_files[RPT_PATIENT].sort.get();
        EXPECT_NE(sort, nullptr);
        if (sort == nullptr) return {};
        idx_close(sort);
        const int offset = rpt_field_offset(RPT_PATIENT, rpt_program.sort_field);
        chk_report report = chk_check_files("D:\\DATA\\PATIEN1.DAT", RPT_PATIENT_LENGTH,
                                            {{std::string("D:\\") + rpt_sort_index_path(), rpt_program.sort_key_length, true, offset}});
        idx_open(sort, rpt_sort_index_path(), rpt_program.sort_key_length, 1);
        EXPECT_EQ(eng_ok, 1);
        return report;
    }
    static std::string check_sort_index() {
        std::string out;
        for (const chk_problem& p : sort_index_report().problems) {
            out += std::string(chk_kind_name(p.kind)) + ": " + p.text + "\n";
        }
        return out;
    }
};
