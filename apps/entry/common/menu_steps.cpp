/*
 * Changes which menu and item are current, and how menus are shown, on one shared mnu_context. A
 * menu's items form a ring, so walks stop on returning to their start. Position and size are
 * changed only while a menu's window is closed, and it is then opened again from the new values.
 */
#include "apps/entry/common/menu_steps.h"

#include "base/dates.h"
#include "base/video.h"
#include "base/windows.h"
#include "menus/menu_engine.h"

// The menu's own current item and the context's pair are set together; changed singly, they would
// disagree about where the operator stands.
void dep_set_current(mnu_context* ctx, mnu_menu* menu, mnu_item* item) {
    menu->current = item;
    ctx->current_menu = menu;
    ctx->current_item = item;
}

void dep_skip_protected(mnu_context* ctx) {
    mnu_item* item = ctx->current_item;
    if (item == nullptr || mnu_available(item)) return;
    // Ends after one turn of the ring, so with all items protected the current one stays.
    for (mnu_item* other = item->next; other != nullptr && other != item; other = other->next) {
        if (mnu_available(other)) {
            dep_set_current(ctx, ctx->current_menu, other);
            return;
        }
    }
}

void dep_show_menus(mnu_context* ctx, int visible) {
    for (mnu_menu* menu : ctx->menus) {
        if (menu != nullptr && menu->window != nullptr) win_set_visible(visible, menu->window);
    }
}

void dep_close_submenu(mnu_context* ctx) {
    mnu_menu* menu = ctx->current_menu;
    mnu_menu* parent = ctx->menus[menu->parent];
    mnu_close(ctx, menu);
    if (parent == nullptr) return;
    // A parent without a current item of its own falls back to its first.
    dep_set_current(ctx, parent, parent->current != nullptr ? parent->current : parent->first);
    // Forgets the earlier highlight, so mnu_highlight treats the item as not yet highlighted.
    parent->last_highlighted = nullptr;
    mnu_highlight(ctx);
}

void dep_show_date_and_path(const mnu_context& ctx, const char* path) {
    if (ctx.date_field.column != 0 && ctx.header != nullptr) {
        char today[9];
        char text[32];
        dt_today(today);
        if (ctx.date_field.option == 0) {
            dt_long_date(text, today);
        } else {
            dt_format_date(text, today);
        }
        win_write(text, ctx.header->fill_attr, ctx.date_field.column, ctx.date_field.row, ctx.header);
    }
    if (ctx.path_field.column != 0 && ctx.footer != nullptr) {
        win_write(path, ctx.footer->fill_attr, ctx.path_field.column, ctx.path_field.row, ctx.footer);
    }
}

bool dep_cycle_layout(mnu_context* ctx, mnu_menu* menu) {
    if (menu == nullptr || menu->first == nullptr) return false;
    const bool was_open = menu->window != nullptr;
    // Closed while its old position and size still stand, because the fields below are about to be
    // overwritten.
    if (was_open) mnu_close(ctx, menu);
    int count = 0;
    int total = 0;
    int longest = 0;
    mnu_item* item = menu->first;
    do {
        int length = int(item->text.size());
        total += length;
        if (length > longest) longest = length;
        ++count;
        item = item->next;
    } while (item != menu->first);
    if (!menu->bar) {
        // The old position picks the next one, so on an 80-column screen repeated calls normally
        // go round four layouts: bar on top, box at the upper right, bar at the bottom, box at the
        // lower left.
        const bool box_at_column_2 = menu->x == 2;
        int column = 2;
        item = menu->first;
        do {
            item->column = uint8_t(column);
            item->row = 1;
            column += int(item->text.size()) + 2;
            item = item->next;
        } while (item != menu->first);
        // Texts of 4 and 6 characters start at columns 2 and 8 and end at 13; width 2 + 10 + 2 =
        // 14 leaves a blank at each end.
        menu->width = uint8_t(2 + total + 2 * (count - 1));
        menu->height = 1;
        menu->y = int16_t(box_at_column_2 ? 1 : vid_rows);
        menu->x = 1;
        menu->bar = 1;
    } else {
        const bool bar_on_row_1 = menu->y == 1;
        int row = 1;
        item = menu->first;
        do {
            item->column = 2;
            item->row = uint8_t(row++);
            item = item->next;
        } while (item != menu->first);
        menu->width = uint8_t(longest + 2);
        menu->height = uint8_t(count);
        if (bar_on_row_1) {
            menu->y = 2;
            // With a longest text of 6 the width is 8, so the box stands at column 72 of 80.
            menu->x = int16_t(vid_columns - menu->width);
        } else {
            // Two items on 25 rows start at row 23, which leaves the last row free.
            menu->y = int16_t(vid_rows - menu->height);
            menu->x = 2;
        }
        menu->bar = 0;
    }
    menu->last_highlighted = nullptr;
    if (was_open) {
        mnu_open(ctx, menu);
        if (ctx->current_menu == menu) mnu_highlight(ctx);
    }
    return true;
}
