// The forms screen fixture with a drive D: of its own, current, over a
// temporary directory that holds the files of a test.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dos_fault.h"
#include "platform/dos_path.h"
#include "tests/support/scratch_drive.h"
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
        ASSERT_TRUE(drive.enter());
        root = drive.path();
    }
    void TearDown() override {
        drive.leave();
        EditScreen::TearDown();
    }
    test_support::scratch_drive drive{"qk-ut-forms"};
    std::string root;
};

// From now on (in a child), the first file read fails with the DOS code.
inline void fail_first_read(uint16_t code) {
    dos_fault_plan plan;
    plan.read_fail_at = 1;
    plan.read_fail_code = code;
    dos_fault_set(&plan);
}
