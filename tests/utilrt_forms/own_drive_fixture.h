// The forms screen fixture with a drive D: of its own, current, over a
// temporary directory that holds the files of a test.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dos_fault.h"
#include "platform/dos_path.h"
#include "tests/forms/edit_screen_fixture.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

using forms_profile = profile_guard<ut::forms_rules_install>;

// The tests run under this runtime's forms rules.
class OwnDrive : public EditScreen {
protected:
    forms_profile profile;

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

// From now on (in a child), the first file read fails with the DOS code.
inline void fail_first_read(uint16_t code) {
    dos_fault_plan plan;
    plan.read_fail_at = 1;
    plan.read_fail_code = code;
    dos_fault_set(&plan);
}
