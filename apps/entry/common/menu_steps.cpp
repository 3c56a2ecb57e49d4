#include "apps/entry/common/menu_steps.h"

#include "base/dates.h"
#include "base/windows.h"
#include "menus/menu_engine.h"

void dep_set_current(mnu_context* ctx, mnu_menu* menu, mnu_item* item) {
    menu->current = item;
    ctx->current_menu = menu;
    ctx->current_item = item;
}

void dep_skip_protected(mnu_context* ctx) {
    mnu_item* item = ctx->current_item;
    if (item == nullptr || mnu_available(item)) return;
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
    dep_set_current(ctx, parent, parent->current != nullptr ? parent->current : parent->first);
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
