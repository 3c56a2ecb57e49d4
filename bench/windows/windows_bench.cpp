// Window manager timings: rebuilding the composed image with 20 open
// windows, and bringing one of them to the top (which repaints the whole
// screen). Prints microseconds per operation.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/windows.h"

namespace {

constexpr int WINDOWS = 20;
constexpr int ROUNDS = 20000;
constexpr uint8_t SINGLE[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

// Passes the round number to f so that a caller can vary the work from call to call. The result is
// a mean that includes the loop's own overhead; rounds must be above zero.
template <typename F>
double micros_per_call(F f, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f(i);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / rounds;
}

}  // namespace

int main() {
    // No terminal: the cursor the windows set goes to the headless console.
    setenv("QK_KEYS", "/dev/null", 0);
    // The final 0 keeps a value already set in the environment.
    setenv("QK_SCREEN", "/tmp", 0);
    for (int rows : {25, 50}) {
        std::vector<uint8_t> screen(static_cast<size_t>(80) * rows * 2);
        vid_setup_state(3, 80, rows, screen.data(), 0);
        win_setup_stack();
        std::vector<win_record*> windows;
        for (int i = 0; i < WINDOWS; ++i) {
            // The moduli keep each window on the screen: column + width is at most 80 and row +
            // height at most rows - 1. With 25 rows, i = 3 gives width 51, height 14, column 5,
            // row 8.
            const int width = 30 + (i * 7) % 45, height = 5 + (i * 3) % (rows - 8);
            win_open(static_cast<uint8_t>(i + 1), static_cast<int16_t>(1 + (i * 11) % (80 - width)),
                     static_cast<int16_t>(2 + (i * 5) % (rows - height - 2)), static_cast<uint8_t>(width),
                     static_cast<uint8_t>(height), static_cast<uint8_t>(0x10 + i), 0x1F, 0x08, SINGLE, 1,
                     " Window ");
            win_write("Some text in the window\xFF\x01\x10.", 0x1E, 2, 2, win_top);
            win_set_visible(1, win_top);
            windows.push_back(win_top);
        }
        const double rebuild = micros_per_call([](int) { win_repaint_all(); }, ROUNDS);
        // Cycling through the windows means no call raises the one just raised. 20000 rounds end
        // on the last window opened, which the write timing then uses.
        const double to_top = micros_per_call([&](int i) { win_to_top(windows[i % WINDOWS]); }, ROUNDS);
        // The attribute alternates between 0x1E and 0x1F, so successive writes differ.
        const double write = micros_per_call(
            [](int i) { win_write("a line of text", static_cast<uint8_t>(0x1E + (i & 1)), 2, 3, win_top); },
            ROUNDS);
        std::printf("80x%d, %d windows: rebuild image %.2f us, bring to top %.2f us, write a line %.2f us\n",
                    rows, WINDOWS, rebuild, to_top, write);
        // Closed while the screen buffer still exists; it is freed as this pass ends.
        win_close_all();
    }
    return 0;
}
