/*
 * Sets the forms library's global flags once, settles the data directory, and carries the saver
 * delay and layout count between memory and the settings file. app_library_start puts the current
 * directory into app_data_path and app_check_path_argument may then replace it, so the start has
 * to run first. Settings pass through an encoded block of EXE_SETTINGS_SIZE bytes. Loading them
 * leaves saver_delay alone; a loaded delay takes effect here through app_set_saver_delay.
 */
#include "apps/kinrec/library_seam.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/kinrec/file_set.h"
#include "base/command_line.h"
#include "base/keyboard.h"
#include "base/paths.h"
#include "base/shared_block.h"
#include "forms/attribute_file.h"
#include "forms/context_help.h"
#include "forms/field_table.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"
#include "forms/screen_saver.h"
#include "forms/settings_file.h"

namespace {

int16_t saver_delay = EXE_DEFAULT_SAVER_DELAY;

// Zero passes beside the range SSV_MIN_DELAY to SSV_MAX_DELAY. strtol gives 0 for text without a
// leading number, so a blank answer passes too, and app_ask_saver_delay converts it to 0 the same
// way.
int check_delay(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    return value == 0 || (value >= SSV_MIN_DELAY && value <= SSV_MAX_DELAY);
}

void settings_path(char* out, size_t size) { exe_settings_path(out, size, gv_own_path); }

}  // namespace

void app_library_start() {
    static bool started = false;
    if (started) return;
    started = true;
    pic_blank_empty = true;
    pic_last_mismatch = false;
    pic_skip_check = true;
    kbd_activity = 1;
    man_state = 0;
    man_view_hook = nullptr;
    fld_key_hook = nullptr;
    cfg_read_attributes(CFG_ATTRIBUTE_FILE);
    // Must follow the read of the attribute file, which the colour is taken from.
    fld_default_attr_after = cfg_attributes.active;
    fld_auto_exit_off = false;
    pic_build_template_set();
    char here[PATH_MAX_TEXT + 1];
    path_current_dir(here, 0);
    std::snprintf(app_data_path, sizeof app_data_path, "%s", here);
}

bool app_check_path_argument() {
    char argument[PATH_MAX_TEXT + 1];
    kbd_upcase_text(argument, arg_count() > 1 ? arg_value(1) : "-");
    if (argument[0] == '-' || argument[0] == '/') return true;
    char canonical[PATH_MAX_TEXT + 1];
    path_canonical(canonical, argument);
    if (canonical[0] == '\0' || !path_is_directory(canonical)) return false;
    std::snprintf(app_data_path, sizeof app_data_path, "%s", canonical);
    return true;
}

int16_t app_saver_delay() { return saver_delay; }
void app_set_saver_delay(int16_t delay) { saver_delay = delay; }

void app_ask_saver_delay() {
    char initial[8];
    std::snprintf(initial, sizeof initial, "%3d", int(saver_delay));
    char answer[8];
    msg_prompt_value(answer, 'N', SSV_PROMPT_TITLE, initial, "3#", "", check_delay, app_no_help);
    if (fld_exit_key != KEY_ESC) saver_delay = int16_t(std::strtol(answer, nullptr, 10));
}

void app_load_settings(exe_settings* settings) {
    *settings = exe_settings{EXE_DEFAULT_LAYOUT_COUNT, EXE_DEFAULT_SAVER_DELAY};
    char path[PATH_MAX_TEXT + 1];
    settings_path(path, sizeof path);
    uint8_t block[EXE_SETTINGS_SIZE];
    // The block starts out holding the encoded defaults and is decoded only after a load that
    // returned 0, so an empty path or a failed load leaves the defaults in settings.
    exe_encode_settings(*settings, block);
    if (path[0] != '\0' && exe_load_block_from(path, block, sizeof block) == 0) {
        exe_decode_settings(block, settings);
    }
    if (settings->layout_count > 3) settings->layout_count = 0;
}

void app_store_settings(const exe_settings& settings) {
    char path[PATH_MAX_TEXT + 1];
    settings_path(path, sizeof path);
    uint8_t block[EXE_SETTINGS_SIZE];
    exe_encode_settings(settings, block);
    // An empty path is reported as error 2, DOS's "file not found", without a write being tried.
    uint16_t error = path[0] != '\0' ? exe_store_block_to(path, block, sizeof block) : 2;
    if (error != 0) {
        char text[120];
        std::snprintf(text, sizeof text, "Settings Not Saved - DOS Error %u [%s]", unsigned(error), path);
        msg_alert(text);
    }
}

void app_open_manual(const char* name) {
    (void)name;
    man_state = 0;
}

char* app_summary_line(char* text, const fld_table* table) {
    constexpr size_t FULL = 252;
    size_t total = 0;
    text[0] = '\0';
    for (int i = 0; i < table->field_count && total <= FULL; ++i) {
        const fld_descriptor& field = table->fields[i];
        if (field.type == FLD_TYPE_MEMO || field.access_level > gv_level()) continue;
        char formatted[PIC_BUFFER];
        fld_format(formatted, field.value, field.type, 1, 0, field.picture);
        size_t a = std::strlen(formatted);
        // The cut keeps the line within 255 characters, so text needs 256 bytes with its closing
        // zero. With total at 250 and a field of 10 characters, a becomes 2; separator and text
        // add 5, total reaches 255 and the loop ends.
        if (total + a > FULL) a = FULL - total;
        formatted[a] = '\0';
        std::strcat(text, " \263 ");
        std::strcat(text, formatted);
        total += a + 3;
    }
    return text;
}
