// Video set-up at program start and its undoing at exit: the console's
// text information, the attribute table, the switches, the composed image.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/buffered_reader.h"
#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/shared_block.h"
#include "base/video.h"
#include "base/windows.h"
#include "platform/proc_args.h"
#include "platform/video.h"

namespace {

// Guards vid_init, which sets it before calling the start-up routines, so a nested or later call
// returns at once instead of saving the changed attribute or registering the exit handler again.
bool g_vid_ready = false;

// QK_VIDEO_MODE names the adapter's mode at start: 3 (colour, the default)
// or 7 (monochrome); 0 and 2 (the black-and-white text modes) are taken too.
void apply_mode_setting() {
    const char* text = std::getenv("QK_VIDEO_MODE");
    if (text == nullptr || *text == 0) return;
    const std::string mode = text;
    // Only these exact one-character texts pass, so std::stoi cannot fail; "07" or "mono" leaves
    // the mode as it is.
    if (mode == "0" || mode == "2" || mode == "3" || mode == "7") {
        const auto wanted = static_cast<uint8_t>(std::stoi(mode));
        if (bios_video_mode() != wanted) bios_set_video_mode(wanted);
    }
}

}  // namespace

void vid_text_info(uint8_t* mode, int* columns, int* rows, uint8_t* attribute) {
    *mode = bios_video_mode();
    *columns = bios_screen_columns();
    *rows = bios_screen_rows();
    *attribute = bios_text_attribute();
}

uint8_t vid_text_attr() { return bios_text_attribute(); }

uint8_t vid_bios_mode() { return bios_video_mode(); }

void vid_init() {
    if (g_vid_ready) return;
    g_vid_ready = true;
    apply_mode_setting();
    cur_init();
    gv_attach();
    mem_init();
    kbd_init();
    rd_switch_off();

    uint8_t mode = 3, attribute = 7;
    int columns = VID_MAX_COLUMNS, rows = 25;
    vid_text_info(&mode, &columns, &rows, &attribute);
    // Saved before the switch to bright white below, because vid_restore_exit puts this value
    // back.
    vid_attr_at_start = attribute;
    bios_set_text_attribute(VID_BRIGHT_WHITE);

    std::vector<const char*> argv;
    for (const std::string& arg : proc_args()) argv.push_back(arg.c_str());
    // vid_parse_switches clears vid_snow but not vid_lcd. Both this line and the scan must precede
    // vid_setup_state, which picks the attribute table from vid_lcd.
    vid_lcd = 0;
    vid_parse_switches(static_cast<int>(argv.size()), argv.data());
    vid_setup_state(mode, columns, rows, bios_screen_memory(), vid_lcd);

    // win_make_image, reached from here, sizes the image from vid_columns and vid_rows, so the
    // state must be set first.
    win_setup_stack();
    std::atexit(vid_restore_exit);
}

void vid_restore_exit() {
    bios_set_text_attribute(vid_attr_at_start);
    if (bios_video_mode() != vid_mode_at_start) bios_set_video_mode(vid_mode_at_start);
    win_release_image();
}

void vid_clear_background() {
    if (win_image == nullptr) return;
    vid_fill_cells(static_cast<size_t>(vid_columns) * vid_rows, ' ', VID_BRIGHT_WHITE, win_image);
}

void vid_reset_background() {
    if (vid_screen != nullptr)
        vid_fill_cells(vid_screen_bytes / 2, ' ', bios_text_attribute(), vid_screen);
    vid_background_char = ' ';
    // win_repaint_all fills from this field, so later rebuilds of the image keep the cleared look.
    win_background.fill_attr = VID_BRIGHT_WHITE;
    vid_clear_background();
}
