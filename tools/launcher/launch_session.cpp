#include "tools/launcher/launch_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "base/shared_block.h"
#include "platform/block_file.h"

extern char** environ;

namespace {

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_pending_signal = 0;

void forward_signal(int sig) {
    g_pending_signal = sig;
    if (g_child > 0) kill(static_cast<pid_t>(g_child), sig);
}

struct sigaction g_old_int {}, g_old_quit {}, g_old_term {}, g_old_hup {};

} // namespace

uint16_t launch_make_block(const launch_options& options, uint32_t* value, uint8_t** block) {
    const uint16_t made = block_file_create(value, block);
    if (made != DOS_OK) return made;
    const std::string name =
        options.program_name.empty() ? launch_default_program_name(options.program) : options.program_name;
    gv_init_block(*block, name.c_str());
    uint8_t* record = *block + GV_HEADER_SIZE;
    gv_set_text(record + GV_OPERATOR, GV_OPERATOR_WIDTH, options.operator_name.c_str());
    record[GV_LEVEL] = static_cast<uint8_t>(options.level);
    if (!options.licensee.empty()) gv_set_text(record + GV_LICENSEE, GV_LICENSEE_WIDTH, options.licensee.c_str());
    return DOS_OK;
}

std::string launch_block_argument(uint32_t value) {
    char code[9];
    gv_encode_address(code, value);
    return std::string("QKGV") + code;
}

launch_signals::launch_signals() {
    // As a shell runs a command: the interrupt keys are the program's own
    // business; an end asked of us is handed to the program, so that the
    // block is removed once it has gone.
    g_pending_signal = 0;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction forward {};
    forward.sa_handler = forward_signal;
    sigemptyset(&forward.sa_mask);
    sigaction(SIGINT, &ignore, &g_old_int);
    sigaction(SIGQUIT, &ignore, &g_old_quit);
    sigaction(SIGTERM, &forward, &g_old_term);
    sigaction(SIGHUP, &forward, &g_old_hup);
}

launch_signals::~launch_signals() {
    sigaction(SIGINT, &g_old_int, nullptr);
    sigaction(SIGQUIT, &g_old_quit, nullptr);
    sigaction(SIGTERM, &g_old_term, nullptr);
    sigaction(SIGHUP, &g_old_hup, nullptr);
}

int launch_signals::pending() { return g_pending_signal; }

int launch_run_child(const std::string& path, const std::vector<std::string>& args, const std::string& directory,
                     std::string* error) {
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        *error = std::strerror(spawned);
        return -1;
    }
    g_child = child;
    if (g_pending_signal != 0) kill(child, g_pending_signal);
    int status = 0;
    pid_t got = 0;
    while ((got = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    g_child = 0;
    if (got < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}
