// KINREC with 100,000 family members, in shared mode: the time of next,
// previous, a search by a unique name, an add and an edit, each as the
// operator runs it (the commands redraw the six-row list). Prints
// milliseconds per command: the mean, the median and the slowest.
//
//   kinrec_bench [RECORDS]     (default 100000; the files go to a temp dir)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "apps/entry/file_set.h"
#include "apps/entry/record_commands.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/attribute_file.h"
#include "forms/pictures.h"

namespace {

// Each entry is a key code and its extended flag. The commands take keys from the front in the
// order they were queued.
std::deque<std::pair<uint8_t, bool>> keys;

// F10 goes last and with the extended flag set, so read_key can report it apart from a plain
// character.
void type(const std::string& text, bool f10) {
    for (char c : text) keys.push_back({uint8_t(c), false});
    if (f10) keys.push_back({KEY_F10, true});
}

// Serves as the keyboard for the commands. An empty queue ends the run, because no other key will
// come and waiting would hang the benchmark.
uint8_t read_key() {
    if (keys.empty()) {
        std::fprintf(stderr, "a command asked for more keys than the benchmark gave\n");
        std::exit(1);
    }
    // The pair is copied out before pop_front destroys the entry.
    auto [code, extended] = keys.front();
    keys.pop_front();
    kbd_last_extended = extended ? 1 : 0;
    return code;
}

int poll_key() { return keys.empty() ? 0 : 1; }

// A distinct name for each number, in an order unlike the numbers'.
std::string name_of(int n) {
    // Six low decimal digits pick six syllables, lowest digit first. For n = 1, v is 427799, which
    // gives "zuzuvivimiru1". The multiplication wraps as unsigned arithmetic does. Two numbers may
    // share their syllables, but the syllables take up 12 letters in each name, so the number at
    // the end keeps names distinct.
    static const char* syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "we", "zu"};
    std::string name;
    unsigned v = unsigned(n) * 2654435761u % 1000003u;
    for (int i = 0; i < 6; ++i) {
        name += syllables[v % 10];
        v /= 10;
    }
    return name + std::to_string(n);
}

struct figures {
    double mean, median, slowest;
};

template <typename F>
figures time_each(int rounds, F command) {
    // The whole call is timed, including the queueing of keys inside the command. rounds must be
    // at least 1, as the mean divides by it and the slowest is the last sorted element.
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        command(i);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double m : ms) total += m;
    // With an even count the median is the upper of the two middle values: sorted[1000] for 2000
    // rounds.
    return {total / rounds, sorted[sorted.size() / 2], sorted.back()};
}

void print(const char* what, const figures& f, double limit) {
    std::printf("%-28s mean %7.3f ms  median %7.3f ms  slowest %7.3f ms  (target < %.0f ms: %s)\n", what,
                f.mean, f.median, f.slowest, limit, f.mean < limit ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    char dir[] = "/tmp/qk_kinrec_bench.XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    // Headless, on the virtual clock: nothing waits in real time but the work.
    char script[] = "/tmp/qk_kinrec_bench_keys.XXXXXX";
    int fd = mkstemp(script);
    const char wait_forever[] = "<Wait 2000000000>x";
    // The size less one leaves out the closing NUL, so the script holds only its text.
    if (fd < 0 || write(fd, wait_forever, sizeof wait_forever - 1) < 0) return 1;
    close(fd);
    setenv("QK_KEYS", script, 1);
    setenv("QK_NOW", "2026-12-31 10:00:00", 1);

    std::vector<uint8_t> screen(80 * 25 * 2);
    vid_setup_state(3, 80, 25, screen.data(), 0);
    win_setup_stack();
    cfg_attributes = cfg_attribute_defaults;
    pic_build_template_set();
    const uint8_t border[WIN_BORDER_CHARS] = {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9};
    win_open(1, 21, 5, 34, 10, 0x1E, 0x1E, 0, border, 1, " Family Members ");
    // A static can be used inside the hook's lambda without a capture.
    static win_record* window = win_top;
    win_set_visible(1, window);
    app_file_window_hook = [](int) { return window; };
    kbd_init();
    eng_init();
    kbd_read_hook = read_key;
    kbd_poll_hook = poll_key;

    // Turns the temporary path into DOS form: /tmp/x becomes C:\tmp\x, and the snprintf below adds
    // the closing backslash.
    std::string data = "C:";
    for (char c : std::string(dir)) data += c == '/' ? '\\' : c;
    std::snprintf(app_data_path, sizeof app_data_path, "%s\\", data.c_str());

    // The file set is filled without locks, then worked on in shared mode.
    eng_shared_mode = 0;
    app_open_files();
    if (!app_all_files_open) return 1;
    const auto fill_start = std::chrono::steady_clock::now();
    for (int n = 1; n <= records; ++n) {
        app_clear_record();
        // Stored as the name's picture stores a typed name: a capital first.
        std::string name = name_of(n);
        name[0] = char(name[0] - 'a' + 'A');
        // Only the letters are copied, without a NUL; the rest of the field stays as
        // app_clear_record left it.
        std::memcpy(app_first_name(), name.c_str(), name.size());
        std::memcpy(app_birth_date(), "010190", 6);
        int32_t number = 0;
        // rec_add comes before idx_add_key because the key is entered with the record number that
        // rec_add puts in number.
        rec_add(app_state[1].data, &number, app_record);
        char key[APP_KEY_BUFFER];
        app_build_key(key, 1, 1);
        idx_add_key(app_state[1].index[0], number, key);
    }
    const double fill_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - fill_start).count();
    // The set is closed and opened again around the change of mode, so that the timed commands
    // work on files opened in shared mode.
    app_close_files();
    eng_shared_mode = 1;
    app_open_files();
    app_reset_state();
    app_go_first();
    std::printf("KINREC, %d family members (filled in %.1f s), shared mode\n", records, fill_s);

    const int rounds = 2000;
    print("next record", time_each(rounds, [](int) { app_step_record('N'); }), 5);
    print("previous record", time_each(rounds, [](int) { app_step_record('P'); }), 5);
    print("search, a unique name", time_each(500, [records](int i) {
              // Dropping leftover keys keeps one round from feeding the next.
              keys.clear();
              // The remainder keeps the number within 1 to records. With 100000 records, i = 13
              // gives 102947 % 100000 + 1 = 2948, and the 500 rounds look for 500 different names.
              type(name_of(1 + (i * 7919) % records), false);
              keys.push_back({KEY_ENTER, false});
              app_search();
          }), 5);
    print("add", time_each(500, [](int i) {
              keys.clear();
              type("zz" + std::to_string(i), false);
              keys.push_back({KEY_ENTER, false});
              type("020202", true);
              app_add_record('A');
              app_refind_current();
          }), 10);
    print("edit (the key changes)", time_each(500, [](int i) {
              keys.clear();
              keys.push_back({KEY_F5, true});
              // The number makes the name differ from round to round, so each edit has a new key
              // to store.
              type("yy" + std::to_string(i), true);
              app_edit_record();
              app_refind_current();
          }), 10);
    // The commands did what they were timed for.
    keys.clear();
    type(name_of(records / 2), false);
    keys.push_back({KEY_ENTER, false});
    app_search();
    std::string found = app_first_name();
    // For an all-blank name find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    found.erase(found.find_last_not_of(' ') + 1);
    const int32_t used = rec_used_count(app_state[1].data);
    std::string wanted = name_of(records / 2);
    wanted[0] = char(wanted[0] - 'a' + 'A');
    // The 500 adds account for the expected extra records; edits leave the count as it was.
    std::printf("check: search found %s (%s), %d records (expected %d)\n", found.c_str(),
                found == wanted ? "right" : "WRONG", used, records + 500);
    app_close_files();
    std::system((std::string("rm -rf '") + dir + "'").c_str());
    unlink(script);
    return 0;
}
