// The parameter codes on the library's own dialogs: the value prompt, the
// Choose box and the file chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "forms/field_editor.h"
#include "menus/choose_box.h"
#include "menus/parameter_codes.h"
#include "platform/dos_path.h"
#include "tests/forms/screen_shots_fixture.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// Gives each test a scratch drive with three files, which the tests reach as D:, and an empty file
// mask, since the mask is a global that a former test may have filled.
class ParameterDialogs : public ShotScreen {
protected:
    void SetUp() override {
        ShotScreen::SetUp();
        ASSERT_TRUE(drive.enter());
        // The temporary stream creates an empty file and closes it at once. *.TXT finds two of the
        // files, so Right has somewhere to go; *.DOC finds one.
        for (const char* name : {"A.TXT", "B.TXT", "C.DOC"}) std::ofstream(drive.path() + "/" + name);
        run_file_mask[0] = '\0';
        chs_esc_allowed = 0;
    }
    void TearDown() override {
        drive.leave();
        ShotScreen::TearDown();
    }
    // Queues the keys, expands the text in place and returns what the buffer then holds; the
    // success flag comes back through ok.
    std::string expand(const std::string& text, const std::string& script, int* ok) {
        keys(script);
        char buffer[RUN_COMMAND_MAX + 1];
        std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
        *ok = run_expand_macros(buffer, sizeof buffer);
        EXPECT_TRUE(pending().empty()) << text;
        pending().clear();
        // Whether a value was given or Esc pressed, the dialogs must have closed their windows.
        EXPECT_EQ(win_top, nullptr) << text;
        return buffer;
    }
    test_support::scratch_drive drive{"qk-run"};
};

TEST_F(ParameterDialogs, CodesAskThroughTheDialogs) {
    struct dialog_case {
        const char* what;
        // The literals are split after \xA8 where a C or D follows: both are hex digits, and the
        // escape would otherwise take them in.
        const char* text;
        const char* keys;
        // A dialog left with Esc gives ok 0 and an empty text, even when "12" was typed first.
        const char* expected;
        int ok;
    } cases[] = {
        {"typed value", "-N\xA8@(Invoice number) -X", "12<Enter>", "-N12 -X", 1},
        {"prompt left with Esc", "\xA8@(Invoice number)", "12<Esc>", "", 0},
        {"choose by letter", "-D\xA8" "C(CON |LPT1)(Screen|Printer)", "p", "-DLPT1", 1},
        {"choose left with Esc", "\xA8" "C(A|B)", "<Esc>", "", 0},
        {"file chooser at once", "\xA8" "D(D:\\*.TXT)", "<Right><Enter>", "D:\\B.TXT", 1},
        {"file chooser left with Esc", "\xA8" "D(D:\\*.TXT)", "<Esc>", "", 0},
        {"file prompt typed", "\xA8" "D(File)(*.TXT)", "X.TXT<Enter>", "X.TXT", 1},
    };
    for (const dialog_case& c : cases) {
        int ok = -1;
        EXPECT_EQ(expand(c.text, c.keys, &ok), c.expected) << c.what;
        EXPECT_EQ(ok, c.ok) << c.what;
        // The Choose cases accept Esc although the flag starts at 0, so the flag has to be back at
        // 0 after the expansion.
        EXPECT_EQ(chs_esc_allowed, 0) << c.what;
    }
}

TEST_F(ParameterDialogs, F2InTheFilePromptOpensTheChooser) {
    char value[RUN_PROMPT_PLACES + 1] = "typed";
    // With an exit key other than F2 the hook opens no chooser and leaves the value alone, but it
    // still fills in the empty mask.
    fld_exit_key = KEY_ENTER;
    EXPECT_EQ(run_pick_file_hook(value), 1);
    EXPECT_STREQ(value, "typed");
    EXPECT_STREQ(run_file_mask, "*.*") << "an empty mask becomes *.*";

    std::snprintf(run_file_mask, sizeof run_file_mask, "D:\\*.DOC");
    // C.DOC is the only file that fits the mask, so Enter alone picks it.
    keys("<Enter>");
    fld_exit_key = KEY_F2;
    EXPECT_EQ(run_pick_file_hook(value), 1);
    EXPECT_STREQ(value, "D:\\C.DOC");
    EXPECT_EQ(fld_exit_key, ' ') << "editing goes on";
}

}  // namespace
