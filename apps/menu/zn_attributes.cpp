/*
 * Starts the forms runtime in a way that survives a display-attribute file with a read error. The
 * file is first read under rules whose failure callback just sets a flag. If the flag stays clear
 * the normal start-up runs; if not, the start-up runs from an empty directory and the operator is
 * told.
 */
#include "apps/menu/zn_attributes.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/paths.h"
#include "forms/attribute_file.h"
#include "forms/startup.h"
#include "platform/block_file.h"
#include "utilrt/base/helpers.h"
#include "utilrt/forms/message_boxes.h"
#include "utilrt/forms/profile.h"
#include "utilrt/forms/start_up.h"

namespace {

constexpr char READ_FAILED_TEXT[] = "Display Attributes Could Not Be Read: ";

bool g_read_failed = false;

int32_t sixteen_bit_number(const char* text) { return ut::str_to_int(ut::pstr(text)); }
// The flag is how a failure reported inside cfg_read_attributes reaches zn_forms_start_up.
void note_failure(const char*) { g_read_failed = true; }

const cfg_read_rules k_rules = {ut::UT_ATTR_LINE_MAX, sixteen_bit_number, note_failure};

// Runs the runtime's start-up from an empty private directory, so that it
// finds no attribute file to read, and comes back.
void start_up_without_the_file() {
    std::string session;
    char* here = getcwd(nullptr, 0);
    std::string dir;
    // getcwd with a null buffer allocates the text, which is freed at the end.
    if (here != nullptr && block_file_session_dir(true, &session)) {
        std::string pattern = session + "/zn-start.XXXXXX";
        // mkdtemp replaces the X's in pattern with the name it made, so pattern then holds the
        // real directory.
        if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    }
    if (!dir.empty() && chdir(dir.c_str()) == 0) {
        ut::lib_init();
        if (chdir(here) != 0) {
        }
        rmdir(dir.c_str());
        char current[PATH_MAX_TEXT + 1] = {};
        path_current_dir(current, 0);
        // The start-up ran while the private directory was current, so the data path is set again
        // from the directory come back to.
        std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", current);
    }
    std::free(here);
}

} // namespace

void zn_forms_start_up() {
    g_read_failed = false;
    const cfg_read_rules* before = cfg_reading_in_use;
    cfg_reading_in_use = &k_rules;
    cfg_read_attributes(CFG_ATTRIBUTE_FILE);
    // The former rules are put back before either start-up runs.
    cfg_reading_in_use = before;
    if (!g_read_failed) {
        ut::lib_init();
        return;
    }
    start_up_without_the_file();
    ut::msg_alert(ut::pstr(std::string(READ_FAILED_TEXT) + CFG_ATTRIBUTE_FILE));
}
