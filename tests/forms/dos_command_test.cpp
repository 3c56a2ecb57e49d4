// The DOS command builder's cases as one table, and the DOS error texts.
#include <gtest/gtest.h>

#include "forms/dos_command.h"

namespace {

// The prompt of a case: records what was asked and answers.
struct prompt_record {
    // Stays false unless fake_ask runs, which is how a row without a prompt is checked.
    bool asked = false;
    std::string title;
    std::string initial;
    std::string answer;
};
// Global because fake_ask is a free function: the test leaves the answer here beforehand and reads
// the question back afterwards.
prompt_record g_prompt;

std::string fake_ask(const char* title, const std::string& initial) {
    g_prompt.asked = true;
    g_prompt.title = title;
    g_prompt.initial = initial;
    return g_prompt.answer;
}

// In the tables below the program is replaced by this path exactly when the tail begins with /C.
const char SHELL[] = "/bin/sh";

}  // namespace

TEST(DosCommand, AValueIsOneWordOfTheCommand) {
    // A value made of plain characters stays bare; a blank, a shell character, a backslash or a
    // byte above ASCII puts it in single quotes, within which the shell expands nothing. A quote
    // inside has to close the string, stand escaped and open it again, so it's becomes 'it'\''s'.
    // An empty value stays empty and gets no pair of quotes.
    const struct {
        const char* value;
        const char* word;
    } cases[] = {
        {"REPORT.TXT", "REPORT.TXT"},
        {"-K", "-K"},
        {"a=b,c+d@e%f:g/h_i", "a=b,c+d@e%f:g/h_i"},
        {"", ""},
        {"two words", "'two words'"},
        {"x; echo INJECTED > f", "'x; echo INJECTED > f'"},
        {"$HOME `id` $(id) *", "'$HOME `id` $(id) *'"},
        {"C:\\DATA\\A.TXT", "'C:\\DATA\\A.TXT'"},
        {"it's", "'it'\\''s'"},
        {"\xA8\x82", "'\xA8\x82'"},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_command_word(c.value), c.word) << c.value;
}

TEST(DosCommand, ComposesProgramAndTail) {
    struct fixture {
        char type;
        const char* program;
        const char* parameters;
        const char* answer;  // nullptr: no prompt expected
        const char* title;
        const char* initial;
        const char* tail;
        const char* program_after;
    };
    // Type C asks for parameters even when some are given, and type D asks only when it has no
    // command. A .BAT name is recognised in either case and for type E too. The blanks after DIR
    // are dropped, so the tail is "/C DIR". An answer of blanks comes back as the tail with an
    // empty program and no /C.
    const fixture cases[] = {
        // Parameters asked for, shown first, the program kept.
        {'C', "REPORT.EXE", "X", "Y Z", "Enter Command Line Parameters", "X", "Y Z", "REPORT.EXE"},
        // A batch file goes through the interpreter with its parameters.
        {'C', "NIGHTLY.BAT", "", "Y", "Enter Command Line Parameters", "", "/C NIGHTLY.BAT Y", SHELL},
        {'C', "nightly.bat", "", "Y", "Enter Command Line Parameters", "", "/C nightly.bat Y", SHELL},
        // A DOS command with its parameters needs no prompt.
        {'D', "DIR", "/W", nullptr, "", "", "/C DIR /W", SHELL},
        {'D', "DIR   ", "", nullptr, "", "", "/C DIR", SHELL},
        // Nothing given: the command is asked for; blanks leave nothing to run.
        {'D', "", "", "   ", "Enter DOS Command", "", "   ", ""},
        {'D', "", "", "ls -l", "Enter DOS Command", "", "/C ls -l", SHELL},
        // A DOS command naming a batch file holds it once.
        {'D', "NIGHTLY.BAT", "Y", nullptr, "", "", "/C NIGHTLY.BAT Y", SHELL},
        // Other types: the parameter text is the tail.
        {'E', "SETUP.EXE", "-Q", nullptr, "", "", "-Q", "SETUP.EXE"},
        {'B', "KINREC.EXE", "", nullptr, "", "", "", "KINREC.EXE"},
        {'E', "RUN.BAT", "A B", nullptr, "", "", "/C RUN.BAT A B", SHELL},
    };
    for (const fixture& c : cases) {
        // A fresh record for each row, or an earlier prompt would make the next row without one
        // fail.
        g_prompt = prompt_record{};
        // A std::string must not be built from a null pointer, so a row without a prompt gets an
        // empty answer.
        g_prompt.answer = c.answer != nullptr ? c.answer : "";
        // A copy, because the call may replace the program by the interpreter.
        std::string program = c.program;
        std::string tail = dos_compose_command(c.type, &program, c.parameters, fake_ask, SHELL);
        SCOPED_TRACE(std::string(1, c.type) + " " + c.program + " " + c.parameters);
        EXPECT_EQ(g_prompt.asked, c.answer != nullptr);
        if (c.answer != nullptr) {
            // Title and initial text are compared only after a prompt; otherwise the record holds
            // nothing to compare.
            EXPECT_EQ(g_prompt.title, c.title);
            EXPECT_EQ(g_prompt.initial, c.initial);
        }
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(program, c.program_after);
    }
}

TEST(DosCommand, ErrorTexts) {
    // The number is padded to two places, giving "No. 1" with a blank but "No.10" without, and 152
    // simply takes three. Codes without a text of their own, here 4 and 21, share one message.
    const std::pair<int, const char*> cases[] = {
        {1, "DOS Error No. 1 - SWAP ERROR, NOT ENOUGH FREE DISK SPACE ??"},
        {2, "DOS Error No. 2 - FILE NOT FOUND"},
        {3, "DOS Error No. 3 - PATH NOT FOUND"},
        {4, "DOS Error No. 4 - ERROR UNRECOGNIZED ??"},
        {5, "DOS Error No. 5 - ACCESS DENIED"},
        {6, "DOS Error No. 6 - INVALID HANDLE"},
        {8, "DOS Error No. 8 - NOT ENOUGH MEMORY"},
        {10, "DOS Error No.10 - INVALID ENVIRONMENT"},
        {11, "DOS Error No.11 - INVALID FILE FORMAT"},
        {15, "DOS Error No.15 - INVALID DRIVE NUMBER"},
        {18, "DOS Error No.18 - NO MORE FILES"},
        {152, "DOS Error No.152 - DRIVE NOT READY"},
        {21, "DOS Error No.21 - ERROR UNRECOGNIZED ??"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(dos_error_message(code), text);
}

// The builder and the error report on the real prompt and alert boxes.
#include "tests/forms/edit_screen_fixture.h"

namespace {

// Keeps a copy of the whole screen at every key poll and read, because the boxes are closed again
// by the time a test can look.
class DosCommandScreen : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        // run_build_dos_command is given no interpreter, and the table expects this one.
        setenv("COMSPEC", "/bin/sh", 1);
        // The hook left by the base must be saved before it is replaced, or the new one would end
        // up calling itself.
        fixture_read() = kbd_read_hook;
        shown().clear();
        kbd_read_hook = [] () -> uint8_t {
            // Copied before the key is fetched, since that key may close the box.
            shown().push_back(self()->all_lines());
            return fixture_read()();
        };
        kbd_poll_hook = [] () -> int {
            shown().push_back(self()->all_lines());
            // Only reports whether a key is waiting and leaves it in the queue for the read hook.
            return pending().empty() ? 0 : 1;
        };
        // Both hooks go through this pointer, so it must be set before the first poll or read.
        self() = this;
    }
    // Returns a reference to a stored function pointer, so it can be assigned to in SetUp and
    // called through in the hook.
    static uint8_t (*&fixture_read())() {
        static uint8_t (*hook)() = nullptr;
        return hook;
    }
    static DosCommandScreen*& self() {
        static DosCommandScreen* s = nullptr;
        return s;
    }
    // The screen's rows at each key poll and read.
    static std::vector<std::string>& shown() {
        static std::vector<std::string> s;
        return s;
    }
    std::string all_lines() const {
        std::string s;
        // The line end after each row keeps a search from matching across two rows.
        for (int r = 1; r <= 25; ++r) s += line(r) + "\n";
        return s;
    }
    bool was_shown(const std::string& text) const {
        for (const std::string& s : shown())
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(DosCommandScreen, PromptsThroughTheValueBox) {
    struct fixture {
        char type;
        const char* program;
        const char* parameters;
        const char* keys;
        const char* title;  // nullptr: no prompt
        const char* tail;
        const char* program_after;
    };
    // The rows run through the real box. Esc drops what was typed, so Q<Esc> leaves the given X as
    // the tail. Here an answer of blanks gives an empty tail, while the faked prompt above gets
    // its blanks back.
    const fixture cases[] = {
        {'C', "REPORT.EXE", "X", "Y Z<Enter>", "Enter Command Line Parameters", "Y Z", "REPORT.EXE"},
        {'C', "REPORT.EXE", "X", "Q<Esc>", "Enter Command Line Parameters", "X", "REPORT.EXE"},
        {'C', "NIGHTLY.BAT", "", "Y<Enter>", "Enter Command Line Parameters", "/C NIGHTLY.BAT Y", "/bin/sh"},
        {'D', "", "", "   <Enter>", "Enter DOS Command", "", ""},
        {'D', "", "", "ls -l<Enter>", "Enter DOS Command", "/C ls -l", "/bin/sh"},
        {'D', "DIR", "/W", "", nullptr, "/C DIR /W", "/bin/sh"},
        {'E', "SETUP.EXE", "-Q", "", nullptr, "-Q", "SETUP.EXE"},
    };
    for (const fixture& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + c.program + " " + c.keys);
        // The copies are static and outlive a row, so an old title could satisfy the check below;
        // the read count is cleared for the same reason.
        shown().clear();
        reads() = 0;
        keys(c.keys);
        std::string program = c.program, tail;
        run_build_dos_command(&tail, c.type, &program, c.parameters);
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(program, c.program_after);
        EXPECT_TRUE(pending().empty());
        if (c.title != nullptr) {
            EXPECT_TRUE(was_shown(c.title));
        } else {
            // A command that needs no prompt must not wait for a key.
            EXPECT_EQ(reads(), 0);
        }
        EXPECT_EQ(win_top, nullptr);  // the box is closed again
    }
}

TEST_F(DosCommandScreen, ErrorReportShowsTheTextAndWaitsForAKey) {
    keys("x");
    dos_report_error(3, nullptr);
    EXPECT_TRUE(was_shown("DOS Error No. 3 - PATH NOT FOUND"));
    EXPECT_TRUE(pending().empty());
    // Without this the screens of the first report would still be there and the last check would
    // fail.
    shown().clear();
    // Code 0 is no error: not one poll or read takes place, so nothing waits for the user.
    dos_report_error(0, nullptr);
    EXPECT_TRUE(shown().empty());
}
