// The options windows of the six reports: window 1 of each .QSW holds the
// labels, and the cells where the programs edit the report option, the
// device and the page length are left free; each .QSH has the help window
// the report option's F1 opens.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_helpers.h"
#include "tools/qkfile/kinds.h"

namespace {

struct field_place {
    int column, row, width;
};

struct options_screen {
    const char* name;
    std::vector<field_place> fields;  // report option (where there is one), device, page length
};

// Where the programs place their fields, and how wide each is ("######.##",
// "#######", "#"; the device "4U", the page length "3#").
const options_screen SCREENS[] = {
    {"OVERPAID", {{14, 2, 9}, {19, 4, 4}, {20, 6, 3}}},
    {"OVERDUE", {{16, 2, 7}, {19, 4, 4}, {20, 6, 3}}},
    {"TARNOPEL", {{24, 2, 1}, {21, 4, 4}, {22, 6, 3}}},
    {"KELDOV", {{19, 1, 4}, {20, 3, 3}}},
};

struct text_run {
    int column, row, length;
};

// The text runs of window 1 as qkfile dumps them.
std::vector<text_run> window_one_texts(const std::string& source, int* width, int* height) {
    std::vector<text_run> runs;
    std::stringstream lines(source);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        std::stringstream words(line);
        std::string word;
        words >> word;
        if (word == "window") {
            int number = 0;
            words >> number;
            inside = number == 1;
        } else if (word == "end") {
            inside = false;
        } else if (inside && word == "size") {
            words >> *width >> *height;
        } else if (inside && word == "text") {
            text_run run{};
            std::string attribute;
            words >> run.column >> run.row >> attribute;
            const size_t open = line.find('"'), close = line.rfind('"');
            run.length = int(close - open - 1);  // the labels are plain ASCII
            runs.push_back(run);
        }
    }
    return runs;
}

std::string built(const std::string& name) {
    return test_support::read_file(std::string(REPORTS_DATA_DIR) + "/" + name);
}

std::string dumped(const std::string& name) {
    const qkf_kind* kind = qkf_kind_for(name);
    const std::string bytes = built(name);
    std::string text, error;
    EXPECT_TRUE(kind->dump(std::vector<uint8_t>(bytes.begin(), bytes.end()), &text, &error)) << error;
    return text;
}

TEST(ReportScreens, EachSourceBuildsTheFileInTheBuildTree) {
    for (const options_screen& screen : SCREENS) {
        for (const char* kind_name : {".QSW", ".QSH"}) {
            const std::string name = std::string(screen.name) + kind_name;
            SCOPED_TRACE(name);
            const qkf_kind* kind = qkf_kind_for(name);
            ASSERT_NE(kind, nullptr);
            std::vector<uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(kind->build(test_support::read_file(std::string(REPORTS_DATA_SOURCE_DIR) + "/" + name + ".src"),
                                    &bytes, &error))
                << error;
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), built(name));
        }
    }
}

TEST(ReportScreens, OptionsWindowsLeaveTheFieldCellsFree) {
    for (const options_screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        int width = 0, height = 0;
        const std::vector<text_run> runs = window_one_texts(dumped(std::string(screen.name) + ".QSW"), &width, &height);
        ASSERT_FALSE(runs.empty());
        for (const field_place& field : screen.fields) {
            EXPECT_LE(field.column + field.width - 1, width);
            EXPECT_LE(field.row, height);
            for (const text_run& run : runs) {
                const bool same_row = run.row == field.row;
                const bool overlaps = run.column < field.column + field.width && field.column < run.column + run.length;
                EXPECT_FALSE(same_row && overlaps) << "a label covers the field at column " << field.column
                                                   << ", row " << field.row;
            }
            // A label stands before every field, with a blank between.
            bool labelled = false;
            for (const text_run& run : runs) {
                labelled = labelled || (run.row == field.row && run.column + run.length < field.column);
            }
            EXPECT_TRUE(labelled) << "no label before the field at column " << field.column;
        }
        int help_width = 0, help_height = 0;
        EXPECT_FALSE(window_one_texts(dumped(std::string(screen.name) + ".QSH"), &help_width, &help_height).empty());
    }
}

}  // namespace
