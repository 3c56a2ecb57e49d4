// A tmux pane of 80 by 25 running a command of a test from a script in
// the test's directory, on a tmux server (and socket) of its own, which
// records there the terminal modes before (stty.before) and after
// (stty.after), the command's standard error (stderr) and its exit code
// (rc); with background, the command runs in the background and its pid is
// in pid. The server goes when the pane does.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/process_helpers.h"

namespace test_support {

class terminal_pane {
public:
    explicit terminal_pane(std::string dir) : dir_(std::move(dir)) {}
    ~terminal_pane() {
        if (started_) tmux("kill-server");
    }
    terminal_pane(const terminal_pane&) = delete;
    terminal_pane& operator=(const terminal_pane&) = delete;

    bool start(const std::string& name, const std::string& command, bool background = false) {
        session_ = name + "_" + std::to_string(getpid());
        std::string script = "stty -a > '" + dir_ + "/stty.before'\ncd '" + dir_ + "'\n";
        script += command + " 2> '" + dir_ + "/stderr'";
        script += background ? " &\necho $! > '" + dir_ + "/pid'\nwait $!\n" : "\n";
        script += "echo $? > '" + dir_ + "/rc'\nstty -a > '" + dir_ + "/stty.after'\nsleep 30\n";
        write_file(dir_ + "/run.sh", script);
        started_ = tmux("-f /dev/null new-session -d -s " + session_ + " -x 80 -y 25 'sh " + dir_ + "/run.sh'") == 0;
        return started_;
    }
    int tmux(const std::string& args) { return tmux_command(session_, args); }
    std::string capture() { return tmux_capture(session_, dir_ + "/pane"); }
    // The pane with its colours, as SGR sequences.
    std::string capture_colours() {
        tmux("capture-pane -p -e -t " + session_ + " > '" + dir_ + "/pane.e'");
        return read_file(dir_ + "/pane.e");
    }
    // What tmux keeps of the pane's modes: the alternate screen, the cursor
    // shown, mouse reporting ("0 1 0" at a shell prompt).
    std::string pane_modes() {
        tmux("display -p -t " + session_ + " '#{alternate_on} #{cursor_flag} #{mouse_any_flag}' > '" + dir_ +
             "/modes'");
        return read_file(dir_ + "/modes");
    }
    // Waits until the pane shows the text (until, about 10 s at most) or no
    // longer shows it (gone).
    bool until(const std::string& text, int seconds = 10) {
        return wait_until([&] { return capture().find(text) != std::string::npos; }, seconds * 40,
                          std::chrono::milliseconds(25));
    }
    bool gone(const std::string& text, int seconds = 10) {
        return wait_until([&] { return capture().find(text) == std::string::npos; }, seconds * 40,
                          std::chrono::milliseconds(25));
    }
    // True once the command has ended and the modes after are recorded.
    bool ended(int seconds = 10) {
        return wait_until([&] { return !read_file(dir_ + "/stty.after").empty(); }, seconds * 40,
                          std::chrono::milliseconds(25));
    }
    void keys(const std::string& keys) { tmux("send-keys -t " + session_ + " " + keys); }
    void type(const std::string& text) { tmux("send-keys -l -t " + session_ + " '" + text + "'"); }
    std::string stderr_text() const { return read_file(dir_ + "/stderr"); }
    std::string rc() const { return read_file(dir_ + "/rc"); }
    std::string pid() const { return read_file(dir_ + "/pid"); }
    // The terminal's modes "before" or "after" the command.
    std::string modes(const std::string& when) const { return read_file(dir_ + "/stty." + when); }

private:
    std::string dir_, session_;
    bool started_ = false;
};

}  // namespace test_support
