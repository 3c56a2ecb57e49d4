// The key-echo program on a pseudo-terminal of the test's own, which plays
// the terminal: it answers the questions the program asks at start as a
// terminal with the progressive keyboard protocol would, or as one without,
// and reads what the program switches on, and off again when it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// Runs the key-echo program on the slave side of a pseudo-terminal while the test holds the master
// side and so plays the terminal. What the program writes gathers in seen_, and from_ marks how
// far read_until() has matched; what the test sends through type() reaches the program as replies
// or keys. A test first waits for the program's questions, answers them or stays silent, sends
// keys, and then calls finish() to drain the output and collect the exit code before looking
// through seen_ as a whole.
class FakeTerminal : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const std::string slave = ptsname(master_);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            // A new session has no controlling terminal, which TIOCSCTTY below needs in order to
            // make the slave the child's own.
            setsid();
            const rlimit no_core{0, 0}; // a test ends it with SIGSEGV: no core file
            setrlimit(RLIMIT_CORE, &no_core);
            const int fd = open(slave.c_str(), O_RDWR);
            // The codes 120 here and 121 after execve tell the two setup failures apart in
            // finish(). _exit keeps the forked copy of the test program from running its exit
            // handlers or flushing its buffers.
            if (fd < 0) _exit(120);
            ioctl(fd, TIOCSCTTY, 0);
            winsize ws{};
            ws.ws_col = 80;
            ws.ws_row = 25;
            // The size is set before the program starts, since it waits for room instead of
            // painting in a terminal below 80 by 25.
            ioctl(fd, TIOCSWINSZ, &ws);
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            const char* argv[] = {QK_KEY_ECHO, nullptr};
            // The whole environment is given here, so the tester's own TERM or settings cannot
            // change what the program asks for.
            const char* envp[] = {"TERM=xterm", "PATH=/usr/bin:/bin", "QK_ESC_DELAY=300", nullptr};
            execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
            _exit(121);
        }
    }
    void TearDown() override { end(); }
    void end() {
        // A child that finish() has reaped must not be signalled, as its pid may be in use again;
        // a child_ of -1 would make kill address every process it may.
        if (child_ > 0 && !ended_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        // Back to the initial state, so that start() can follow within the same test and nothing
        // of the old output matches.
        master_ = -1;
        child_ = -1;
        ended_ = false;
        seen_.clear();
        from_ = 0;
    }
    // Reads what the program sends until the text has come (10 s at most);
    // whether it came.
    bool read_until(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The search runs over the gathered output, not over one read, so a text split between two
        // reads is still found.
        while (seen_.find(text, from_) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            seen_.append(buf, static_cast<size_t>(n));
        }
        // The next call looks only past this match: a 5-byte "plain" found at 40 sets from_ to 45,
        // and waiting for "plain" again needs a second one.
        from_ = seen_.find(text, from_) + text.size();
        return true;
    }
    void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Reads to the end of the program's output; its exit code.
    int finish() {
        char buf[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            // The 10 seconds limit each silence, not the whole run. On Linux the read fails once
            // the slave side is closed, which ends the loop as an end of file does.
            if (poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            seen_.append(buf, static_cast<size_t>(n));
        }
        int status = 0;
        waitpid(child_, &status, 0);
        ended_ = true;
        // Death by a signal is given as a shell gives it: SIGTERM, 15, becomes 143.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The key line the program painted for a key code (the painter may skip
    // the blanks that were there already).
    bool painted_key(int code, const char* kind) {
        // The gap is either a blank or a cursor-forward sequence, so 10 and "plain" match both "10
        // plain" and "10", ESC, "[1Cplain".
        const std::regex line(std::to_string(code) + "(\x1b\\[[0-9]*C| )" + kind);
        return std::regex_search(seen_, line);
    }
    int master_ = -1;
    pid_t child_ = -1;
    bool ended_ = false;
    std::string seen_;
    size_t from_ = 0;
};

TEST_F(FakeTerminal, ProtocolPushedWhereTheTerminalHasItAndPoppedAtTheEnd) {
    ASSERT_TRUE(read_until("\x1b[?u\x1b[c")) << "the questions";
    // The first sequence reports the keyboard flags, the second the device attributes that any
    // usual terminal reports.
    type("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(read_until("\x1b[>1u")) << seen_;
    ASSERT_TRUE(read_until("Key codes"));
    // Enter is 13, and the modifier 5 is 1 plus 4 for Ctrl; the program shows it as key 10.
    type("\x1b[13;5u");
    ASSERT_TRUE(read_until("plain"));
    type("\x1b[27u"); // Esc, at once: no ESC delay with the protocol
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(painted_key(10, "plain")) << "Ctrl-Enter";
    EXPECT_EQ(seen_.find("\x1b[>4;2m"), std::string::npos) << "no modifyOtherKeys beside the protocol";
    const size_t pop = seen_.rfind("\x1b[<u");
    const size_t leave = seen_.rfind("\x1b[?1049l");
    ASSERT_NE(pop, std::string::npos);
    ASSERT_NE(leave, std::string::npos);
    EXPECT_LT(pop, leave) << "popped on the alternate screen, whose stack it was pushed on";
    EXPECT_LT(seen_.find("\x1b[?1049h"), seen_.find("\x1b[>1u")) << "pushed on the alternate screen";
}

TEST_F(FakeTerminal, ModifyOtherKeysWhereTheTerminalHasNoProtocol) {
    ASSERT_TRUE(read_until("\x1b[?u\x1b[c"));
    // Device attributes alone: the question about the keyboard went unanswered, which tells the
    // program there is no protocol.
    type("\x1b[?1;2c");
    ASSERT_TRUE(read_until("\x1b[>4;2m")) << seen_;
    ASSERT_TRUE(read_until("Key codes"));
    type("\x1b[27;5;13~");
    ASSERT_TRUE(read_until("plain"));
    type("\x1b[27;5;9~");
    ASSERT_TRUE(read_until("extended"));
    // A lone ESC could begin a sequence, so here the program has to let its ESC delay pass before
    // it takes it as the key.
    type("\x1b");
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(painted_key(10, "plain")) << "Ctrl-Enter";
    EXPECT_TRUE(painted_key(148, "extended")) << "Ctrl-Tab";
    EXPECT_EQ(seen_.find("\x1b[>1u"), std::string::npos);
    const size_t reset = seen_.rfind("\x1b[>4m");
    ASSERT_NE(reset, std::string::npos) << "modifyOtherKeys back to the terminal's own setting";
    EXPECT_LT(reset, seen_.rfind("\x1b[?1049l"));
}

TEST_F(FakeTerminal, ATerminalThatAnswersNothingIsWaitedForOnlyAMoment) {
    ASSERT_TRUE(read_until("\x1b[?u\x1b[c"));
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(read_until("Key codes"));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
    type("\x1b");
    EXPECT_EQ(finish(), 0);
    EXPECT_NE(seen_.find("\x1b[>4;2m"), std::string::npos);
    EXPECT_NE(seen_.rfind("\x1b[>4m"), std::string::npos);
}

TEST_F(FakeTerminal, KeysTypedBeforeTheAnswerAreKept) {
    ASSERT_TRUE(read_until("\x1b[?u\x1b[c"));
    // The key and the reply go out in one write, so the program has to part them itself.
    type("q\x1b[?1;2c");
    ASSERT_TRUE(read_until("plain"));
    type("\x1b");
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(painted_key(113, "plain")) << "the q typed ahead of the answer";
}

TEST_F(FakeTerminal, KeyReportingIsUndoneWhenASignalEndsTheProgram) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(sig);
        for (const char* answer : {"\x1b[?0u\x1b[?62c", "\x1b[?62c"}) {
            // Only the reply with the keyboard flags contains a "u", so it decides which of the
            // two undo sequences is expected.
            const bool protocol = std::string(answer).find('u') != std::string::npos;
            ASSERT_TRUE(read_until("\x1b[?u\x1b[c"));
            type(answer);
            ASSERT_TRUE(read_until("Key codes"));
            ASSERT_EQ(kill(child_, sig), 0);
            EXPECT_EQ(finish(), 128 + sig);
            // from_ stands just past "Key codes", so only what was written after the screen's
            // title counts as undoing.
            const std::string tail = seen_.substr(from_);
            EXPECT_NE(tail.find(protocol ? "\x1b[<u" : "\x1b[>4m"), std::string::npos) << protocol;
            EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos);
            // Each signal and answer pair gets a new child and terminal; the one started after the
            // last pair is ended by TearDown().
            end();
            start();
        }
    }
}

} // namespace
