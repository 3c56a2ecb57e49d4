// Loading a menu definition file into a context.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "base/sound.h"
#include "base/video.h"
#include "base/windows.h"
#include "menus/menu_file.h"
#include "menus/menu_services.h"
#include "platform/dos_file.h"
#include "platform/video.h"

mnu_settings mnu_module;
void mnu_keep_screen_lines(int) {}
// Starts at the do-nothing routine rather than null, so mnu_load calls it without a test.
void (*mnu_screen_lines_hook)(int lines_needed) = mnu_keep_screen_lines;

namespace {

// The boxes opened in place of a missing header or footer window.
constexpr int16_t DEFAULT_BOX_COLUMN = 2;
constexpr int16_t DEFAULT_HEADER_ROW = 2;
constexpr int16_t DEFAULT_FOOTER_ROW = 22;
constexpr uint8_t DEFAULT_BOX_WIDTH = 78;
constexpr uint8_t DEFAULT_BOX_HEIGHT = 3;
constexpr uint8_t DEFAULT_BOX_ATTR = 31;
const uint8_t DEFAULT_BOX_BORDER[8] = {0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3, 0xD5};
constexpr uint16_t TOO_FEW_LINES_PAUSE_MS = 4000;
constexpr int MIN_FILE_SIZE = 4;

// The new window is taken from win_top, so nothing may open another window between the two steps.
// When win_open fails the result is null, and mnu_check_status_fields then hides the fields that
// belong to that box.
win_record* open_default_box(int16_t row) {
    if (!win_open(0, DEFAULT_BOX_COLUMN, row, DEFAULT_BOX_WIDTH, DEFAULT_BOX_HEIGHT, DEFAULT_BOX_ATTR,
                  DEFAULT_BOX_ATTR, 0, DEFAULT_BOX_BORDER, 1, "")) {
        return nullptr;
    }
    return win_top;
}

void open_default_boxes(mnu_context* ctx) {
    ctx->header = open_default_box(DEFAULT_HEADER_ROW);
    ctx->footer = open_default_box(DEFAULT_FOOTER_ROW);
}

// Opens the stored window at an offset of the file's bytes (hidden).
win_record* read_window_at(const std::vector<uint8_t>& bytes, int64_t offset) {
    // The offset must lie inside bytes, or the remaining size wraps round. Everything up to the
    // end of the file is passed on, because the record's length is not known here.
    size_t at = static_cast<size_t>(offset);
    return mnu_services_read_window(bytes.data() + at, bytes.size() - at);
}

// Measures the file by seeking to its end, then has to seek back before reading.
bool read_whole_file(int16_t handle, std::vector<uint8_t>* bytes) {
    int64_t size = 0;
    if (dos_seek(handle, 0, DOS_SEEK_END, &size) != 0) return false;
    int64_t position = 0;
    if (dos_seek(handle, 0, DOS_SEEK_SET, &position) != 0) return false;
    bytes->resize(static_cast<size_t>(size));
    uint32_t done = 0;
    if (size > 0 && dos_read(handle, bytes->data(), static_cast<uint32_t>(size), &done) != 0) return false;
    // A read that delivers fewer bytes than the measured size is no failure: the buffer shrinks to
    // what arrived, and the caller's minimum size and the decoder deal with the rest.
    bytes->resize(done);
    return true;
}

void console_text(const char* text) { bios_console_write(text, std::strlen(text)); }

// Does nothing harmful when repeated, since file_open guards the handle.
void close_file(mnu_context* ctx) {
    if (ctx->file_open) dos_close(ctx->file);
    ctx->file_open = false;
    ctx->file = -1;
}

// True when a screen position lies inside the window's rectangle.
bool inside_rectangle(const mnu_status_field& f, const win_record* w) {
    // Both edges belong to the window: with x 2 and width 78, columns 2 to 79 are accepted.
    return f.column >= w->x && f.column <= w->x + w->width - 1 && f.row >= w->y &&
           f.row <= w->y + w->height - 1;
}

// Window-relative positions need only the upper bounds; the caller has already passed over column
// 0.
bool inside_window(const mnu_status_field& f, const win_record* w) {
    return f.column <= w->width && f.row <= w->height;
}

}  // namespace

void mnu_check_status_fields(mnu_context* ctx) {
    struct check {
        mnu_status_field* field;
        const win_record* window;
        bool screen_position;
    };
    const check checks[] = {{&ctx->date_field, ctx->header, false},
                            {&ctx->clock_field, ctx->header, true},
                            {&ctx->path_field, ctx->footer, false},
                            {&ctx->lock_field, ctx->footer, true}};
    for (const check& c : checks) {
        if (c.field->column == 0) continue;
        bool fits = c.window != nullptr &&
                    (c.screen_position ? inside_rectangle(*c.field, c.window) : inside_window(*c.field, c.window));
        // Only the column is cleared, which is enough to hide the field; row and option keep their
        // values.
        if (!fits) c.field->column = 0;
    }
}

// Blanks around the number are allowed, anything else is not: " 12 " gives 12, while "12A", "1 2",
// "256" and an empty text give 0.
int mnu_target_number(const std::string& target) {
    size_t i = target.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    int n = 0;
    size_t digits = 0;
    for (; i < target.size() && target[i] >= '0' && target[i] <= '9'; ++i, ++digits) {
        n = n * 10 + (target[i] - '0');
        // Tested after each digit, so n is at most 255 before the next one and a long run of
        // digits cannot overflow it.
        if (n > MNU_MAX_MENUS) return 0;
    }
    if (digits == 0 || target.find_first_not_of(' ', i) != std::string::npos) return 0;
    return n;
}

mnu_menu* mnu_target_menu(const mnu_context* ctx, const mnu_item* item) {
    int n = mnu_target_number(item->target);
    // The number is at most 255 here, so it always fits the slot array.
    return n == 0 ? nullptr : ctx->menus[n];
}

// Windows are closed before mnu_free_menu, which frees the items holding their pointers. Null is
// accepted so that mnu_load can pass an empty slot.
void mnu_discard_menu(mnu_menu* menu) {
    if (menu == nullptr) return;
    if (menu->window != nullptr) win_close(&menu->window);
    // The items form a ring, so the walk stops when the next item is the first again; a menu
    // without items skips the loop.
    for (mnu_item* it = menu->first; it != nullptr; it = it->next == menu->first ? nullptr : it->next) {
        if (it->help_window != nullptr) win_close(&it->help_window);
    }
    mnu_free_menu(menu);
}

void mnu_build_key_list(mnu_context* ctx) {
    ctx->key_letters.reset();
    ctx->key_list = nullptr;
    mnu_item* tail = nullptr;
    for (int n = 1; n <= MNU_MAX_MENUS; ++n) {
        mnu_menu* m = ctx->menus[n];
        if (m == nullptr || m->first == nullptr) continue;
        mnu_item* it = m->first;
        do {
            // Cleared for items that stay off the list too, so no link from an earlier build
            // survives.
            it->key_next = nullptr;
            if (!mnu_key_code_blank(it) && it->type != 'I') {
                uint8_t alt = mnu_alt_key(static_cast<uint8_t>(it->key_code[0]));
                // A key code whose first character has no Alt form still joins the list but adds
                // no letter to the set.
                if (alt != 0) ctx->key_letters.set(alt);
                it->owner = m;
                (tail == nullptr ? ctx->key_list : tail->key_next) = it;
                tail = it;
            }
            it = it->next;
        } while (it != m->first);
    }
}

void mnu_load(mnu_context* ctx, int first_menu, int max_menus, int load_mode) {
    // The context's pointers are cleared, not freed: loading again needs mnu_free first.
    std::string name = ctx->path;
    // Carried over the reset below and raised before the search, so even a load that finds no file
    // changes it.
    uint32_t generation = ctx->generation + 1;
    *ctx = mnu_context{};
    ctx->generation = generation;

    std::string found;
    if (!mnu_services_find_file(name, &found)) return;
    found.erase(std::remove(found.begin(), found.end(), ' '), found.end());

    const uint8_t mode = DOS_ACCESS_READ | DOS_SHARE_DENY_NONE;
    int16_t handle = -1;
    std::vector<uint8_t> bytes;
    if (dos_open(found.c_str(), mode, &handle) != 0) {
        open_default_boxes(ctx);
        return;
    }
    if (!read_whole_file(handle, &bytes) || bytes.size() < static_cast<size_t>(MIN_FILE_SIZE)) {
        dos_close(handle);
        open_default_boxes(ctx);
        return;
    }
    mnu_decoded d;
    mnu_decode(bytes.data(), bytes.size(), first_menu, max_menus, &d);
    ctx->file_mode = mode;
    ctx->path = found;
    // A module setting other than 2 wins over the caller: with 1 there and 0 passed, help stays
    // unread and the file stays open.
    ctx->load_mode = static_cast<int16_t>(mnu_module.load_mode == 2 ? load_mode : mnu_module.load_mode);
    ctx->file = handle;
    ctx->file_open = true;

    // Until the menus are handed to the context, d owns them and each early return has to free
    // them. No windows are open for them yet, so mnu_free_menu is enough.
    auto drop_menus = [&d]() {
        for (mnu_menu* m : d.menus) mnu_free_menu(m);
        d.menus.clear();
    };
    if (!d.lines_read) {
        drop_menus();
        close_file(ctx);
        open_default_boxes(ctx);
        return;
    }
    ctx->lines_needed = d.head.lines_needed;
    // The hook may change vid_rows, so the test for too few lines comes after it. A file needing
    // 43 lines on a 25-row screen calls the hook and is refused only if fewer than 43 rows result.
    if (ctx->lines_needed != 25 && vid_rows == 25) mnu_screen_lines_hook(ctx->lines_needed);
    if (vid_rows < ctx->lines_needed) {
        console_text("\r\n");
        console_text(MNU_TEXT_TOO_FEW_LINES);
        console_text((std::to_string(ctx->lines_needed) + "\r\n").c_str());
        snd_delay(TOO_FEW_LINES_PAUSE_MS);
        console_text("\r\n");
        drop_menus();
        return;  // the file stays open until mnu_free
    }

    vid_background_char = d.head.background_char;
    win_background.fill_attr = d.head.background_attr;
    ctx->path_field = d.head.path_field;
    ctx->date_field = d.head.date_field;
    ctx->clock_field = d.head.clock_field;
    ctx->lock_field = d.head.lock_field;

    // A stored window opens hidden and must be made visible; offset 0 or a failed read leads to
    // the default box instead.
    ctx->header = d.head.header_window != 0 ? read_window_at(bytes, d.head.header_window) : nullptr;
    if (ctx->header != nullptr) {
        win_set_visible(1, ctx->header);
    } else {
        ctx->header = open_default_box(DEFAULT_HEADER_ROW);
    }
    ctx->footer = d.head.footer_window != 0 ? read_window_at(bytes, d.head.footer_window) : nullptr;
    if (ctx->footer != nullptr) {
        win_set_visible(1, ctx->footer);
    } else {
        ctx->footer = open_default_box(DEFAULT_FOOTER_ROW);
    }
    // Needs both windows open for their bounds, and must run before the placements are copied to
    // the screen module.
    mnu_check_status_fields(ctx);
    scr_file_place = {ctx->path_field.column, ctx->path_field.row, ctx->path_field.option};
    scr_date_place = {ctx->date_field.column, ctx->date_field.row, ctx->date_field.option};
    scr_clock_place = {ctx->clock_field.column, ctx->clock_field.row, ctx->clock_field.option};
    scr_locks_place = {ctx->lock_field.column, ctx->lock_field.row, ctx->lock_field.option};

    for (mnu_menu* m : d.menus) {
        // A later menu with the same number takes the slot.
        mnu_discard_menu(ctx->menus[m->number]);
        // From here the context owns the menu.
        ctx->menus[m->number] = m;
        if (ctx->load_mode != 0 || m->first == nullptr) continue;
        mnu_item* it = m->first;
        do {
            if (it->help_offset != 0) {
                it->help_window = read_window_at(bytes, it->help_offset);
            }
            it = it->next;
        } while (it != m->first);
    }
    // Drops the pointers only; the menus live on in the context's slots.
    d.menus.clear();
    if (ctx->load_mode == 0) close_file(ctx);

    // The lowest-numbered menu becomes current. With none loaded, current_menu stays null, which
    // the caller tests for.
    for (int n = 1; n <= MNU_MAX_MENUS; ++n) {
        if (ctx->menus[n] != nullptr) {
            ctx->current_menu = ctx->menus[n];
            ctx->current_item = ctx->current_menu->current;
            break;
        }
    }
    // Built once the slots are final, so no item of a replaced menu is linked.
    mnu_build_key_list(ctx);
}
