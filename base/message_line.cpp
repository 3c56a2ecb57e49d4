// The one-line message box and the highlight that waits for a key.
#include <algorithm>
#include <cstring>

#include "base/keyboard.h"
#include "base/windows.h"

namespace {

constexpr size_t MESSAGE_MAX = 76;     // characters of a message kept
constexpr uint8_t MESSAGE_ATTR = 0x4F;  // white on red
constexpr uint8_t MARKER_ATTR = 0xCF;   // the same, blinking, for the triangles
constexpr int REFERENCE_ROW = 25;       // the default reference: a cell at column 1 of row 25

}  // namespace

void win_message_line(const win_record* reference, const char* text) {
    const size_t n = text == nullptr ? 0 : strnlen(text, MESSAGE_MAX);
    // The earlier message goes first, so a null or empty text simply takes it away.
    win_close(&win_message_window);
    if (n == 0) return;

    // Without a reference the row is 25, the test for row 1 fails and the message goes top right.
    int ref_x = 1, ref_y = REFERENCE_ROW, ref_width = 1, ref_height = 1;
    if (reference != nullptr) {
        ref_x = reference->x;
        ref_y = reference->y;
        ref_width = reference->width;
        ref_height = reference->height;
    }
    // Each marker takes two cells, a triangle and a blank, hence the 4. On 80 columns a text of 10
    // gives width 14 and column 67, so the last cell is column 80.
    const int width = static_cast<int>(n) + 4;
    const int right_aligned = vid_columns - static_cast<int>(n) - 3;
    const int ref_right = ref_x + ref_width - 1;
    int column = right_aligned;
    int row = 1;
    // Keep clear of the reference window: top right, top left, bottom left,
    // bottom right, or nowhere.
    if (ref_y == 1 && ref_right >= column) {
        column = 1;
        if (ref_x < width) {
            // Both top corners are taken, so the last row is tried, at the left unless the
            // reference reaches down that far.
            row = vid_rows;
            if (ref_y + ref_height - 1 >= vid_rows) {
                column = right_aligned;
                // The reference covers this corner too. No message is shown, and the earlier one
                // is already closed.
                if (ref_right >= column) return;
            }
        }
    }
    const uint8_t no_border[WIN_BORDER_CHARS] = {};
    if (!win_open(0, static_cast<int16_t>(column), static_cast<int16_t>(row),
                  static_cast<uint8_t>(width), 1, MESSAGE_ATTR, MESSAGE_ATTR, 0, no_border, 0, ""))
        return;
    win_message_window = win_top;
    // strnlen stopped at MESSAGE_MAX, so n characters and the terminator fit.
    char message[MESSAGE_MAX + 1];
    std::memcpy(message, text, n);
    message[n] = 0;
    win_write("\x10 ", MARKER_ATTR, 1, 1, win_message_window);
    win_write(message, MESSAGE_ATTR, 3, 1, win_message_window);
    win_write(" \x11", MARKER_ATTR, static_cast<int>(n) + 3, 1, win_message_window);
    win_set_visible(1, win_message_window);
}

void win_highlight_wait(int column, int row, int count, uint8_t attribute, uint8_t fill_char,
                        win_record* w) {
    if (w == nullptr || count <= 0) return;
    char characters[VID_MAX_COLUMNS + 1];
    char attributes[VID_MAX_COLUMNS + 1];
    count = std::min(count, VID_MAX_COLUMNS);
    // The number of cells really read, which may differ from count, governs what is drawn and
    // later put back.
    const int saved = win_read_cells(column, row, count, characters, attributes, w);
    if (saved == 0) return;
    cur_record cursor = w->cursor;
    // Window positions count from 1, so column 3 of a window at x 5 is screen column 7. Only the
    // local copy of the cursor record is changed.
    cursor.row = static_cast<uint8_t>(w->y + row - 1);
    cursor.column = static_cast<uint8_t>(w->x + column - 1);
    cur_control(CUR_MOVE, &cursor);

    char shown_chars[VID_MAX_COLUMNS + 1];
    char shown_attrs[VID_MAX_COLUMNS + 1];
    for (int i = 0; i < saved; ++i) {
        // A fill_char of 0 keeps the characters and changes just their colour.
        shown_chars[i] = fill_char != 0 ? static_cast<char>(fill_char) : characters[i];
        shown_attrs[i] = static_cast<char>(attribute);
    }
    win_write_cells(column, row, saved, shown_chars, shown_attrs, w);
    if (kbd_poll_hook == nullptr) kbd_init();
    while (kbd_poll_hook() == 0) {
        kbd_wait_input(KBD_WAIT_STEP_MS);
    }
    win_write_cells(column, row, saved, characters, attributes, w);
}
