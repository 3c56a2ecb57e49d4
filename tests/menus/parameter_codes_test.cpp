#include "menus/parameter_codes.h"

#include <gtest/gtest.h>

#include "forms/dos_command.h"
#include "platform/command_interpreter.h"
#include "tests/platform/dos_test_dir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// A scripted operator and environment behind the code services.
struct script {
    std::deque<std::string> answers;  // "\x1B" stands for Esc
    std::vector<std::string> asked;   // what each dialog was called with
    std::map<std::string, std::string> env;
    bool standard_keyboard = false;
    bool lcd = false;
};
script* current = nullptr;

int answer(char* out, size_t size, const std::string& asked) {
    current->asked.push_back(asked);
    std::string a = current->answers.empty() ? "\x1B" : current->answers.front();
    if (!current->answers.empty()) current->answers.pop_front();
    if (a == "\x1B") {
        out[0] = '\0';
        return 0;
    }
    std::snprintf(out, size, "%s", a.c_str());
    return 1;
}

int fake_prompt(char* out, size_t size, const char* title) {
    return answer(out, size, std::string("@") + title);
}
int fake_choose(char* out, size_t size, const char* values, const char* display) {
    return answer(out, size, std::string("C") + values + "/" + display);
}
int fake_prompt_file(char* out, size_t size, const char* title) {
    return answer(out, size, std::string("DP") + title + "/" + run_file_mask);
}
int fake_choose_file(char* out, size_t size, const char* mask) {
    return answer(out, size, std::string("DF") + mask);
}
const char* fake_env(const char* name) {
    auto it = current->env.find(name);
    return it == current->env.end() ? nullptr : it->second.c_str();
}
int fake_keyboard() { return current->standard_keyboard; }
int fake_lcd() { return current->lcd; }

class ParameterCodes : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = run_macro_hooks;
        run_macro_hooks = {fake_prompt, fake_choose, fake_prompt_file, fake_choose_file,
                           fake_env,    fake_keyboard, fake_lcd};
        current = &s_;
        run_file_mask[0] = '\0';
    }
    void TearDown() override {
        run_macro_hooks = saved_;
        current = nullptr;
    }
    // Expands text (with '^' standing for the byte A8h); returns the result.
    std::string expand(const std::string& text, int* ok = nullptr,
                       run_value_form form = RUN_VALUES_AS_THEY_ARE) {
        std::string t = text;
        for (char& c : t) {
            if (c == '^') c = '\xA8';
        }
        char buffer[RUN_COMMAND_MAX + 1];
        std::snprintf(buffer, sizeof buffer, "%s", t.c_str());
        int r = run_expand_macros(buffer, sizeof buffer, form);
        if (ok) *ok = r;
        std::string out = buffer;
        for (char& c : out) {
            if (c == '\xA8') c = '^';
        }
        return out;
    }
    script s_;
    run_macro_services saved_{};
};

struct code_case {
    const char* text;
    std::vector<std::string> answers;
    const char* expected;
    int ok;
    std::vector<std::string> asked;
};

TEST_F(ParameterCodes, TableOfCodes) {
    const code_case cases[] = {
        {"plain text", {}, "plain text", 1, {}},
        {"-P^E(PATH) -X", {}, "-P/bin:/usr/bin -X", 1, {}},
        {"^E(UNSET)end", {}, "end", 1, {}},
        {"a^@(Invoice number)b", {"  12  "}, "a  12b", 1, {"@Invoice number"}},
        {"^@(Invoice number)", {"\x1B"}, "", 0, {"@Invoice number"}},
        // The prompt's own code is expanded before the prompt is shown.
        {"^@(User ^E(USER):)", {"x"}, "x", 1, {"@User ann:"}},
        // Parentheses inside an argument are counted.
        {"^@(a (b) c)!", {"v"}, "v!", 1, {"@a (b) c"}},
        {"^C(A|BB|C)(Screen|Printer|File)", {"BB"}, "BB", 1, {"CA|BB|C/Screen|Printer|File"}},
        {"^C(A|B)", {"\x1B"}, "", 0, {"CA|B/"}},
        {"[^D(File to print)(*.TXT)]", {"C:\\A.TXT  "}, "[C:\\A.TXT]", 1,
         {"DPFile to print/*.TXT"}},
        // An empty mask takes the title, and the chooser opens at once.
        {"^D(*.DAT)", {"C:\\X.DAT"}, "C:\\X.DAT", 1, {"DF*.DAT"}},
        {"^D(*.DAT)", {""}, "", 0, {"DF*.DAT"}},
        {"^K^L.", {}, ".", 1, {}},
        // Unknown letters leave nothing and take no argument.
        {"a^Zb^(c)", {}, "abc)", 1, {}},
        {"^Z(x)", {}, "(x)", 1, {}},
        // A trailing introducer is a plain character.
        {"abc^", {}, "abc^", 1, {}},
        {"^", {}, "^", 1, {}},
        // An unclosed argument runs to the end of the text.
        {"^E(PATH", {}, "/bin:/usr/bin", 1, {}},
        // After an abandoned code the later codes stay.
        {"^@(one)^@(two)^E(PATH)", {"\x1B"}, "^@(two)^E(PATH)", 0, {"@one"}},
    };
    for (const code_case& c : cases) {
        s_ = script{};
        s_.env = {{"PATH", "/bin:/usr/bin"}, {"USER", "ann"}};
        s_.answers.assign(c.answers.begin(), c.answers.end());
        int ok = -1;
        EXPECT_EQ(expand(c.text, &ok), c.expected) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(s_.asked, c.asked) << c.text;
    }
}

TEST_F(ParameterCodes, SwitchCodesFollowTheModes) {
    s_.standard_keyboard = true;
    s_.lcd = true;
    EXPECT_EQ(expand("X ^K ^L"), "X -K -LCD");
}

// Values put in by a code are never expanded again, so a value that holds a
// code (or names itself) cannot make the expansion run for ever.
TEST_F(ParameterCodes, InsertedValuesAreNotExpanded) {
    s_.env = {{"LOOP", "\xA8" "E(LOOP)"}, {"HALF", "\xA8"}};
    EXPECT_EQ(expand("<^E(LOOP)>"), "<^E(LOOP)>");
    // A value ending in A8h does not join with the letter after it.
    EXPECT_EQ(expand("^E(HALF)E(LOOP)"), "^E(LOOP)");
    s_.answers = {"^@(again)"};
    s_.answers.front()[0] = '\xA8';
    EXPECT_EQ(expand("^@(first)"), "^@(again)");
    EXPECT_EQ(s_.asked.size(), 1u);
    // A code inside an argument whose value holds a code: also expanded once.
    s_.asked.clear();
    s_.answers = {"done"};
    EXPECT_EQ(expand("^@(^E(LOOP))"), "done");
    EXPECT_EQ(s_.asked, std::vector<std::string>{"@\xA8" "E(LOOP)"});
}

TEST_F(ParameterCodes, ValuesAndTextAreCapped) {
    s_.env = {{"LONG", std::string(200, 'v')}};
    std::string one = expand("[^E(LONG)]");
    EXPECT_EQ(one, "[" + std::string(RUN_VALUE_MAX, 'v') + "]");
    // Four 80-character values would make 320: the text stops at 255.
    std::string four = expand("^E(LONG)^E(LONG)^E(LONG)^E(LONG)");
    EXPECT_EQ(four, std::string(RUN_COMMAND_MAX, 'v'));
    // A prompt title is cut to 67 characters.
    s_.answers = {"x"};
    expand("^@(" + std::string(90, 't') + ")");
    ASSERT_EQ(s_.asked.size(), 1u);
    EXPECT_EQ(s_.asked[0], "@" + std::string(RUN_PROMPT_TITLE_MAX, 't'));
    // A small buffer gets as much as fits.
    char small[6];
    std::strcpy(small, "\xA8" "E(LO");
    s_.env = {{"LO", "123456789"}};
    EXPECT_EQ(run_expand_macros(small, sizeof small), 1);
    EXPECT_STREQ(small, "12345");
}

// In a DOS command every value is one quoted word: what the operator types
// or chooses can never become a command of its own.
TEST_F(ParameterCodes, InADosCommandEveryValueIsOneWord) {
    const code_case cases[] = {
        {"echo ^@(Name)", {"x; echo INJECTED > f"}, "echo 'x; echo INJECTED > f'", 1, {"@Name"}},
        {"grep ^@(Text) a", {"it's $(id) `id`"}, "grep 'it'\\''s $(id) `id`' a", 1, {"@Text"}},
        {"type ^C(A.TXT|B C.TXT)", {"B C.TXT"}, "type 'B C.TXT'", 1, {"CA.TXT|B C.TXT/"}},
        {"print ^D(*.TXT)", {"C:\\A.TXT"}, "print 'C:\\A.TXT'", 1, {"DF*.TXT"}},
        {"cd ^E(DIR) && ls", {}, "cd '/a b;c' && ls", 1, {}},
        // Plain words stay as they are, switches too; an empty value adds no word.
        {"run ^@(N) ^K^E(UNSET)x", {"42"}, "run 42 -Kx", 1, {"@N"}},
        // A code inside a prompt's title is shown as it is, not quoted.
        {"echo ^@(Dir ^E(DIR))", {"ok"}, "echo ok", 1, {"@Dir /a b;c"}},
        {"echo ^@(Name)", {"\x1B"}, "echo ", 0, {"@Name"}},
    };
    for (const code_case& c : cases) {
        s_ = script{};
        s_.env = {{"DIR", "/a b;c"}};
        s_.standard_keyboard = true;
        s_.answers.assign(c.answers.begin(), c.answers.end());
        int ok = -1;
        EXPECT_EQ(expand(c.text, &ok, RUN_VALUES_AS_WORDS), c.expected) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(s_.asked, c.asked) << c.text;
    }
    // A value cut at the end of the text is cut before it is quoted: the
    // quote that closes it is always there.
    s_ = script{};
    s_.answers = {std::string(RUN_VALUE_MAX, '\'')};
    const std::string text = std::string(200, 'c') + " ^@(Q)";
    const std::string result = expand(text, nullptr, RUN_VALUES_AS_WORDS);
    EXPECT_LE(result.size(), RUN_COMMAND_MAX);
    const std::string word = result.substr(201);
    ASSERT_GE(word.size(), 2u);
    EXPECT_EQ(word.front(), '\'');
    EXPECT_EQ(word.back(), '\'');
    EXPECT_EQ(word.size() % 4, 2u) << "whole quoted quotes only: " << word;
}

// A D item with a hostile typed value, run as the command interpreter runs it.
TEST_F(ParameterCodes, ATypedValueNeverChangesWhatADosCommandRuns) {
    scratch_dir scratch{"qk-dcmd"};
    ASSERT_FALSE(scratch.path.empty());
    const std::string dir = scratch.path;
    const std::string injected = dir + "/INJECTED";
    s_.answers = {"x; echo INJECTED > " + injected};
    std::string parameters = expand("^@(Name) > " + dir + "/out", nullptr, RUN_VALUES_AS_WORDS);
    std::string program = "echo";
    const std::string tail = dos_compose_command('D', &program, parameters, nullptr, cmd_interpreter());
    std::vector<std::string> argv;
    ASSERT_TRUE(cmd_arguments(program, tail, true, &argv));
    int code = -1;
    ASSERT_EQ(cmd_run(argv, &code), 0);
    EXPECT_EQ(code, 0);
    std::ifstream out(dir + "/out");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "x; echo INJECTED > " + injected + "\n");
    EXPECT_FALSE(std::filesystem::exists(injected)) << "the typed command never ran";
}

TEST_F(ParameterCodes, FileMaskIsRemembered) {
    s_.answers = {"A.TXT"};
    expand("^D(Name)(*.TXT,*.DOC)");
    EXPECT_STREQ(run_file_mask, "*.TXT,*.DOC");
}

TEST(MacroArgument, TakesTheParenthesisedPartOut) {
    struct arg_case {
        const char* text;
        size_t p;
        const char* argument;
        const char* rest;
    } cases[] = {
        {"\xA8@(Title)tail", 0, "Title", "\xA8@tail"},
        {"x\xA8@((a)(b))(c)", 1, "(a)(b)", "x\xA8@(c)"},
        {"\xA8@ (no)", 0, "", "\xA8@ (no)"},
        {"\xA8@", 0, "", "\xA8@"},
        {"\xA8@(open", 0, "open", "\xA8@"},
    };
    for (const arg_case& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        char out[64];
        run_macro_argument(out, sizeof out, text, c.p);
        EXPECT_STREQ(out, c.argument) << c.text;
        EXPECT_STREQ(text, c.rest) << c.text;
    }
}

}  // namespace

#include "base/keyboard.h"
#include "base/video.h"

namespace {

TEST(ParameterCodesDefaults, SwitchesAndEnvironmentFromTheProgram) {
    const uint8_t enhanced = kbd_enhanced, lcd = vid_lcd;
    setenv("QK_PARAM_TEST", "value", 1);
    char text[RUN_COMMAND_MAX + 1];
    kbd_enhanced = 0;
    vid_lcd = 1;
    std::snprintf(text, sizeof text, "%s", "\xA8K \xA8L \xA8" "E(QK_PARAM_TEST)");
    EXPECT_EQ(run_expand_macros(text, sizeof text), 1);
    EXPECT_STREQ(text, "-K -LCD value");
    kbd_enhanced = 1;
    vid_lcd = 0;
    std::snprintf(text, sizeof text, "%s", "[\xA8K\xA8L]");
    EXPECT_EQ(run_expand_macros(text, sizeof text), 1);
    EXPECT_STREQ(text, "[]");
    kbd_enhanced = enhanced;
    vid_lcd = lcd;
}

}  // namespace
