// The forms screen fixture with a drive D: of its own, current, over a
// temporary directory that holds the files of a test.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dos_path.h"
#include "tests/forms/edit_screen_fixture.h"

class OwnDrive : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        char tmpl[] = "/tmp/qk-ut-forms-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dos_path_reset(("C=/;D=" + root).c_str());
        ASSERT_EQ(dos_select_drive(3), 0);
        ASSERT_EQ(dos_change_dir("D:\\"), 0);
    }
    void TearDown() override {
        dos_path_reset(nullptr);
        std::filesystem::remove_all(root);
        EditScreen::TearDown();
    }
    std::string root;
};
