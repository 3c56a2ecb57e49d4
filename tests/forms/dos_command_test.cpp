// The DOS command builder's cases as one table, and the DOS error texts.
#include <gtest/gtest.h>

#include "forms/dos_command.h"

namespace {

// The prompt of a case: records what was asked and answers.
struct prompt_record {
    bool asked = false;
    std::string title;
    std::string initial;
    std::string answer;
};
prompt_record g_prompt;

std::string fake_ask(const char* title, const std::string& initial) {
    g_prompt.asked = true;
    g_prompt.title = title;
    g_prompt.initial = initial;
    return g_prompt.answer;
}

const char SHELL[] = "/bin/sh";

}  // namespace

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
        g_prompt = prompt_record{};
        g_prompt.answer = c.answer != nullptr ? c.answer : "";
        std::string program = c.program;
        std::string tail = dos_compose_command(c.type, &program, c.parameters, fake_ask, SHELL);
        SCOPED_TRACE(std::string(1, c.type) + " " + c.program + " " + c.parameters);
        EXPECT_EQ(g_prompt.asked, c.answer != nullptr);
        if (c.answer != nullptr) {
            EXPECT_EQ(g_prompt.title, c.title);
            EXPECT_EQ(g_prompt.initial, c.initial);
        }
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(program, c.program_after);
    }
}

TEST(DosCommand, ErrorTexts) {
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
