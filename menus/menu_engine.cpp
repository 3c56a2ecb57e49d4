/*
 * Keeps a set of linked menus on the screen and turns keys into a chosen item. The context holds
 * the current menu and item, each menu remembers its own current item and its parent, and items
 * form a ring. mnu_read_choice is the main loop: it highlights, reads a key, and then moves, opens
 * or closes menus until an item is to be run or a key goes back to the caller. Drawing happens in
 * mnu_open and mnu_highlight, so code that changes the current item relies on a later highlight to
 * show it.
 */
#include "menus/menu_engine.h"

#include <string>
#include <vector>

#include "base/dates.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "menus/menu_services.h"
#include "platform/dos_file.h"

// When true, type 'I' items at the right end of a bar do not count in finding where the bar ends
// for mouse steps.
bool mnu_bar_end_passes_info = false;

namespace {

// Whether a step from the item in the direction would wrap round the ring.
bool would_wrap(const mnu_menu* m, const mnu_item* it, int direction) {
    return direction != 0 ? it->next == m->first : it == m->first;
}

// The same test for a step along a bar: with mnu_bar_end_passes_info the
// bar ends at its last item that is not of type 'I'.
bool at_bar_end(const mnu_menu* m, const mnu_item* it, int direction) {
    // Only a step to the right looks past 'I' items. With File, Edit and one 'I' item, Edit then
    // counts as the end and File does not.
    if (direction == 0 || !mnu_bar_end_passes_info) return would_wrap(m, it, direction);
    for (const mnu_item* p = it->next; p != m->first; p = p->next) {
        if (p->type != 'I') return false;
    }
    return true;
}

// The next available item in the direction, or the start item when no other is.
mnu_item* next_available(mnu_item* start, int direction) {
    // Moves at least one item before testing. If no other item is available it comes back to
    // start, which may itself be unavailable, so callers cannot take the result as available.
    mnu_item* it = start;
    do {
        it = direction != 0 ? it->next : it->previous;
    } while (!mnu_available(it) && it != start);
    return it;
}

// Text with an FF byte is measured with win_visible_length, and is neither cut nor given a hot
// letter by character position below.
bool plain_text(const std::string& text) { return text.find('\xFF') == std::string::npos; }

void draw_item(const mnu_menu* m, const mnu_item* it, bool highlighted) {
    win_record* w = m->window;
    if (w == nullptr) return;
    // The text gets a leading blank, so it starts one cell before the item's column: for column 2
    // the blank is at 1 and the text at 2.
    int start = it->column > 0 ? it->column - 1 : 1;
    if (start > w->width || it->row < 1 || it->row > w->height) return;
    std::string text = " " + it->text;
    size_t shown = win_visible_length(text.c_str());
    if (m->bar != 0) {
        text += ' ';
    } else if (shown < m->width) {
        // Boxed items are filled to the menu's width so that the highlight covers the whole row;
        // bar items get one blank on each side.
        text.append(m->width - shown, ' ');
    }
    // The text stays on its row.
    size_t room = static_cast<size_t>(w->width - start + 1);
    if (plain_text(text) && text.size() > room) text.resize(room);
    bool marked = (it->type == 'M' || it->type == 'J') && !text.empty();
    // The sub-menu mark takes the place of the last character. It is set after the cut, so a
    // shortened text still shows it.
    if (marked) text.back() = m->bar != 0 ? MNU_MARK_BAR : MNU_MARK_BOXED;
    bool available = mnu_available(it);
    // The highlight wins over availability: an unavailable item under it is drawn in the highlight
    // colour.
    uint8_t attr = highlighted ? m->highlight_attr : available ? m->item_attr : m->unavailable_attr;
    win_write(text.c_str(), attr, start, it->row, w);
    // The hot letter follows the leading blank; it must be among the
    // characters drawn and not under the sub-menu mark.
    char hot = mnu_hot_letter(it);
    size_t drawn = text.size() - (marked ? 1 : 0);
    if (hot == 0 || !plain_text(text) || it->hot_position >= drawn) return;
    uint8_t hot_attr = 0;
    if (highlighted) {
        if (it->type == 'I') return;
        // Foreground of the hot letter on the background of the highlight: 14 and 112 give 14 +
        // 112 = 126.
        hot_attr = static_cast<uint8_t>((m->hot_attr & 0x0F) | (m->highlight_attr & 0xF0));
    } else {
        if (!available) return;
        hot_attr = m->hot_attr;
    }
    const char letter[2] = {hot, 0};
    win_write(letter, hot_attr, start + it->hot_position, it->row, w);
}

bool in_chain(const std::vector<int>& chain, int n) {
    for (int c : chain) {
        if (c == n) return true;
    }
    return false;
}

// The menu among 1 to 254 whose ring, from its current item, holds an 'M'
// item with the target n; that item in *found_item.
mnu_menu* find_opener(mnu_context* ctx, int n, mnu_item** found_item) {
    for (int k = 1; k < MNU_MAX_MENUS; ++k) {
        mnu_menu* m = ctx->menus[k];
        if (m == nullptr || m->current == nullptr) continue;
        // The search starts at the menu's current item, so of several items that open n the
        // current one, or the next after it, is taken.
        mnu_item* it = m->current;
        do {
            if (it->type == 'M' && mnu_target_number(it->target) == n) {
                *found_item = it;
                return m;
            }
            it = it->next;
        } while (it != m->current);
    }
    return nullptr;
}

bool in_chain_menu(const std::vector<mnu_menu*>& chain, const mnu_menu* m) {
    for (const mnu_menu* c : chain) {
        if (c == m) return true;
    }
    return false;
}

bool opens(const mnu_item* it, int n) {
    return it != nullptr && it->type == 'M' && mnu_target_number(it->target) == n;
}

}  // namespace

void mnu_init() {
    static bool started = false;
    // Later calls change nothing, so the settings in mnu_module are not reset while the program
    // runs.
    if (started) return;
    started = true;
    mnu_services_init();
    mnu_module = mnu_settings{};
}

bool mnu_available(const mnu_item* item) {
    return mnu_item_available(item, mnu_services_operator_level(), mnu_module.menu_level);
}

void mnu_open(mnu_context* ctx, mnu_menu* m) {
    if (m == nullptr) return;
    // An open menu is only brought to the top; its items are not drawn again.
    if (m->window != nullptr) {
        win_to_top(m->window);
        return;
    }
    if (!win_open(m->number, static_cast<int16_t>(ctx->column_offset + m->x),
                  static_cast<int16_t>(ctx->row_offset + m->y), m->width, m->height, m->fill_attr,
                  m->border_attr, m->shadow, m->border, m->title_position, m->title)) {
        return;
    }
    // win_top is the window just opened, so it must be noted before anything else opens one.
    m->window = win_top;
    // The new window shows no highlight yet. With the old value left in place, mnu_highlight could
    // take the item as drawn already and skip it.
    m->last_highlighted = nullptr;
    win_set_visible(1, m->window);
    if (m->first == nullptr) return;
    mnu_item* it = m->first;
    do {
        draw_item(m, it, false);
        it = it->next;
    } while (it != m->first);
}

void mnu_close(mnu_context*, mnu_menu* m) {
    if (m != nullptr && m->window != nullptr) win_close(&m->window);
}

void mnu_highlight(mnu_context* ctx) {
    mnu_menu* m = ctx->current_menu;
    mnu_item* it = ctx->current_item;
    // The test against last_highlighted makes repeated calls cheap: nothing is drawn until the
    // item changes.
    if (m == nullptr || it == nullptr || m->window == nullptr || it == m->last_highlighted) return;
    if (m->last_highlighted != nullptr) draw_item(m, m->last_highlighted, false);
    draw_item(m, it, true);
    m->last_highlighted = it;
}

void mnu_step(mnu_context* ctx, int direction) {
    mnu_menu* m = ctx->current_menu;
    mnu_item* it = ctx->current_item;
    if (m == nullptr || it == nullptr || m->bar != 0) return;
    // A step made with the mouse stops at the ends of the menu; one made with a key goes round.
    if (kbd_from_mouse != 0 && would_wrap(m, it, direction)) return;
    ctx->current_item = m->current = next_available(it, direction);
}

// On a bar it moves along the items. In a boxed menu hanging from a bar it closes that menu, moves
// along the bar and pulls down the neighbour's menu. pull_down_count carries this wish: a bar item
// without a menu leaves it raised, so the next step that reaches an item with one still opens it.
void mnu_step_across(mnu_context* ctx, int direction) {
    mnu_menu* m = ctx->current_menu;
    mnu_item* it = ctx->current_item;
    if (m == nullptr || it == nullptr) return;
    if (m->bar != 0) {
        if (kbd_from_mouse != 0 && at_bar_end(m, it, direction)) return;
        it = next_available(it, direction);
        ctx->current_item = m->current = it;
        mnu_menu* target = it->type == 'M' ? mnu_target_menu(ctx, it) : nullptr;
        if (ctx->pull_down_count > 0 && target != nullptr && target->bar == 0) {
            if (target->window != nullptr) {
                mnu_open_path(ctx, target->number);
            } else {
                // The bar's item has to be highlighted now, because mnu_highlight works on
                // current_menu, which changes two lines below.
                mnu_highlight(ctx);
                target->parent = m->number;
                ctx->current_menu = target;
                mnu_open(ctx, target);
                ctx->current_item = target->current;
                --ctx->pull_down_count;
            }
        }
        return;
    }
    mnu_menu* bar = m->parent != 0 ? ctx->menus[m->parent] : nullptr;
    if (bar == nullptr || bar->bar == 0) return;
    mnu_module.jumped_from = 0;
    if (kbd_from_mouse != 0 && bar->current != nullptr && at_bar_end(bar, bar->current, direction)) return;
    // Kept so that the menu shows the same item when it is opened again.
    m->current = ctx->current_item;
    mnu_close(ctx, m);
    ctx->current_menu = bar;
    ctx->current_item = bar->current;
    ++ctx->pull_down_count;
    // Goes one level deep only, since the current menu is now a bar.
    mnu_step_across(ctx, direction);
}

// Rebuilds the screen so that menu n is open with the menus leading to it beneath. The chain is
// gathered from n upwards, through recorded parents or, where there are none, through a menu with
// an 'M' item for it. Then every menu is closed and the chain is opened from the top down.
void mnu_open_path(mnu_context* ctx, int n) {
    if (n < 1 || n > MNU_MAX_MENUS || ctx->menus[n] == nullptr) return;
    std::vector<int> chain{n};
    for (;;) {
        mnu_menu* m = ctx->menus[chain.back()];
        if (m->window != nullptr || m->parent != 0) {
            // Ends at a menu without parent, at an empty slot, or at a number already in the
            // chain, so parents that lead round in a circle cannot hang it.
            for (int p = m->parent; p != 0 && ctx->menus[p] != nullptr && !in_chain(chain, p);
                 p = ctx->menus[p]->parent) {
                chain.push_back(p);
            }
            break;
        }
        mnu_item* item = nullptr;
        mnu_menu* opener = find_opener(ctx, m->number, &item);
        if (opener == nullptr || in_chain(chain, opener->number)) break;
        // Selects the opening item in the upper menu, so the highlight there shows the way taken.
        opener->current = item;
        m->parent = opener->number;
        chain.push_back(opener->number);
    }
    // All menus are closed, not only those of the chain, so the windows stack in the order in
    // which they are opened next.
    for (int k = 1; k <= MNU_MAX_MENUS; ++k) mnu_close(ctx, ctx->menus[k]);
    // Runs backwards because the chain starts with the target: 5, 2, 1 is opened as 1, 2, 5.
    for (size_t i = chain.size(); i-- > 0;) {
        mnu_menu* m = ctx->menus[chain[i]];
        mnu_open(ctx, m);
        ctx->current_menu = m;
        ctx->current_item = m->current;
        if (i > 0 && m->current != nullptr) {
            int below = chain[i - 1];
            // The upper menu should highlight the item that leads to the one below. If its current
            // item does not, the ring is searched; without a match the search ends where it began.
            if (!opens(m->current, below)) {
                mnu_item* it = m->current->next;
                while (it != m->current && !opens(it, below)) it = it->next;
                ctx->current_item = m->current = it;
            }
        }
        mnu_highlight(ctx);
    }
}

void mnu_first_item(mnu_context* ctx) {
    if (ctx->current_menu == nullptr) return;
    ctx->current_item = ctx->current_menu->first;
}

void mnu_last_item(mnu_context* ctx) {
    mnu_first_item(ctx);
    if (ctx->current_item == nullptr) return;
    ctx->current_item = ctx->current_item->previous;
    mnu_step_across(ctx, 0);
}

int mnu_hot_key(uint8_t key, mnu_context* ctx) {
    mnu_menu* m = ctx->current_menu;
    mnu_item* current = ctx->current_item;
    if (m == nullptr || current == nullptr) return 0;
    mnu_item* found = nullptr;
    bool ambiguous = false;
    mnu_item* it = current;
    do {
        // Starts behind the current item and tests that one last, so pressing a shared letter
        // again moves on to the next item that has it.
        it = it->next;
        char hot = mnu_hot_letter(it);
        if (hot != 0 && kbd_upper_table[static_cast<uint8_t>(hot)] == key && mnu_available(it)) {
            if (found == nullptr) {
                found = it;
            } else {
                ambiguous = true;
            }
        }
    } while (it != current);
    if (found == nullptr) return 0;
    ctx->current_item = m->current = found;
    mnu_highlight(ctx);
    // 1 means a single match that may be run at once. With several the first is only highlighted,
    // and 0 tells the caller not to run it.
    return ambiguous ? 0 : 1;
}

// Matches key codes of one or more characters along the key list. With the codes AB and AC, A fits
// the first item and the next key is read; if that is C, the first item drops out and the second,
// which shares the A, matches.
void mnu_run_hot_key(uint8_t first_key, mnu_context* ctx, mnu_item_handler handler) {
    std::string typed;  // key-code characters matched so far
    uint8_t key = first_key;
    mnu_item* chosen = nullptr;
    for (mnu_item* it = ctx->key_list; it != nullptr && chosen == nullptr;) {
        size_t pos = typed.size();
        bool match = pos < MNU_KEY_CODE_LENGTH && (pos == 0 || typed.compare(0, pos, it->key_code, pos) == 0);
        if (match) {
            uint8_t c = static_cast<uint8_t>(it->key_code[pos]);
            uint8_t alt = mnu_alt_key(c);
            match = key == c || (alt != 0 && key == alt);
        }
        if (!match) {
            it = it->key_next;
            continue;
        }
        // A blank, or the full length, ends a code; otherwise one more key is needed.
        if (pos + 1 < MNU_KEY_CODE_LENGTH && it->key_code[pos + 1] != ' ') {
            typed += it->key_code[pos];
            key = kbd_upcase(kbd_read_hook());
            continue;  // the same item again with the next key
        }
        chosen = it;
    }
    if (chosen == nullptr || !mnu_available(chosen)) return;
    if (chosen->type == 'J' || chosen->type == 'M') {
        // Only the first jump records where it came from, so after several jumps Esc returns to
        // the menu where they started.
        if (mnu_module.jumped_from == 0 && ctx->current_menu != nullptr) {
            mnu_module.jumped_from = ctx->current_menu->number;
        }
        if (chosen->owner != nullptr) chosen->owner->current = chosen;
        mnu_open_path(ctx, mnu_target_number(chosen->target));
        return;
    }
    mnu_item* saved = ctx->current_item;
    // mnu_free raises the generation, so a changed value shows that the saved item may no longer
    // exist.
    uint32_t generation = ctx->generation;
    ctx->current_item = chosen;
    if (handler != nullptr) handler(ctx, chosen);
    // A handler that loaded or freed the context leaves it as it made it.
    if (ctx->generation == generation && chosen->type != 'R') ctx->current_item = saved;
}

mnu_item* mnu_find_submenu_item(mnu_context*, mnu_menu* m, int n) {
    if (m == nullptr || m->first == nullptr) return nullptr;
    mnu_item* it = m->first;
    do {
        if (mnu_target_number(it->target) == n) return it;
        it = it->next;
    } while (it != m->first);
    // Without a match the last item is returned, so a null result means only a missing or empty
    // menu.
    return m->first->previous;
}

void mnu_item_help(mnu_context* ctx) {
    mnu_item* it = ctx->current_item;
    if (it == nullptr) return;
    // In this mode the help window is read from the menu file when asked for and closed
    // afterwards; otherwise the item holds its own window. A failed seek or read shows no help.
    if (ctx->load_mode != 0 && it->help_offset != 0 && ctx->file_open) {
        int64_t position = 0;
        win_record* w = nullptr;
        if (dos_seek(ctx->file, it->help_offset, DOS_SEEK_SET, &position) == 0) {
            w = mnu_services_read_window(ctx->file);
        }
        if (w != nullptr) {
            mnu_services_context_help(w);
            win_close(&w);
        }
        return;
    }
    mnu_services_context_help(it->help_window);
}

void mnu_free(mnu_context* ctx) {
    if (ctx->header != nullptr) win_close(&ctx->header);
    if (ctx->footer != nullptr) win_close(&ctx->footer);
    for (int n = 1; n <= MNU_MAX_MENUS; ++n) {
        mnu_discard_menu(ctx->menus[n]);
        ctx->menus[n] = nullptr;
    }
    ctx->current_menu = nullptr;
    ctx->current_item = nullptr;
    ctx->key_list = nullptr;
    ctx->key_letters.reset();
    if (ctx->file_open) dos_close(ctx->file);
    ctx->file_open = false;
    ctx->file = -1;
    // Tells callers still at work, such as mnu_run_hot_key, that their item pointers are no longer
    // valid.
    ++ctx->generation;
}

namespace {

// The item mnu_run_hot_key hands to the loop's handler.
mnu_item* g_key_code_choice = nullptr;
// Only notes the item, so that mnu_read_choice can return it to its caller instead of running it
// here.
void take_key_code_choice(mnu_context*, mnu_item* item) { g_key_code_choice = item; }

// An 'M' item chosen by Enter or hot letter: its menu opens below the
// current one; one already open is reached through the path of menus.
void open_submenu(mnu_context* ctx, mnu_item* item) {
    mnu_menu* target = mnu_target_menu(ctx, item);
    if (target == nullptr || target == ctx->current_menu) return;
    if (target->window != nullptr) {
        mnu_open_path(ctx, target->number);
        return;
    }
    // Esc finds its way back through this parent. It is set at each opening, because a menu can be
    // reached from more than one place.
    target->parent = ctx->current_menu->number;
    ctx->current_menu = target;
    mnu_open(ctx, target);
    ctx->current_item = target->current;
    ctx->pull_down_count = 0;
}

// Enter on an item, or its hot letter: true when it is to be run.
bool activate(mnu_context* ctx, mnu_item* item) {
    if (item == nullptr || !mnu_available(item)) return false;
    if (item->type == 'M') {
        open_submenu(ctx, item);
        return false;
    }
    if (item->type == 'J') {
        mnu_open_path(ctx, mnu_target_number(item->target));
        return false;
    }
    // Running an item of a type other than 'P' forgets the jump, so the next Esc goes to the
    // parent and not back to where the jump began.
    if (item->type != 'P') mnu_module.jumped_from = 0;
    return true;
}

// Esc: false when it is handed back (a menu without parent).
bool leave_menu(mnu_context* ctx) {
    if (mnu_module.jumped_from != 0) {
        int back = mnu_module.jumped_from;
        // Cleared before the path is opened, so the next Esc goes up by parents instead of jumping
        // again.
        mnu_module.jumped_from = 0;
        mnu_open_path(ctx, back);
        return true;
    }
    mnu_menu* m = ctx->current_menu;
    mnu_menu* parent = m->parent != 0 ? ctx->menus[m->parent] : nullptr;
    if (parent == nullptr || parent == m) return false;
    // Parents recorded along different roads may lead round in a circle;
    // the circle is cut at the parent, so Esc always comes out at a top menu.
    int steps = 0;
    for (mnu_menu* p = parent; p->parent != 0 && ctx->menus[p->parent] != nullptr && steps <= MNU_MAX_MENUS;
         p = ctx->menus[p->parent], ++steps) {
        // Example: menu 2 has parent 3 and menu 3 has parent 2. Leaving 2 clears the parent of 3,
        // and the next Esc there is handed back. The step limit covers circles that do not pass
        // through m.
        if (ctx->menus[p->parent] == m) {
            parent->parent = 0;
            break;
        }
    }
    m->current = ctx->current_item;
    mnu_close(ctx, m);
    ctx->current_menu = parent;
    ctx->current_item = parent->current;
    ctx->pull_down_count = 0;
    if (parent->window == nullptr) mnu_open(ctx, parent);
    return true;
}

}  // namespace

bool mnu_load_file(mnu_context* ctx, const std::string& name, int load_mode) {
    ctx->path = name;
    mnu_load(ctx, 0, 0, load_mode);
    return ctx->current_menu != nullptr;
}

void mnu_show(mnu_context* ctx) {
    if (ctx->current_menu == nullptr) return;
    mnu_open(ctx, ctx->current_menu);
    mnu_highlight(ctx);
}

void mnu_redraw_open(mnu_context* ctx) {
    mnu_menu* m = ctx->current_menu;
    if (m == nullptr) return;
    // Saved now, since opening the chain below overwrites the current item.
    mnu_item* item = ctx->current_item;
    // The current menu and its parents, bottom up, as they are open now.
    std::vector<mnu_menu*> chain{m};
    for (mnu_menu* p = m; p->parent != 0 && ctx->menus[p->parent] != nullptr;) {
        p = ctx->menus[p->parent];
        if (p->window == nullptr || in_chain_menu(chain, p)) break;
        chain.push_back(p);
    }
    for (int k = 1; k <= MNU_MAX_MENUS; ++k) mnu_close(ctx, ctx->menus[k]);
    for (size_t i = chain.size(); i-- > 0;) {
        ctx->current_menu = chain[i];
        // The bottom menu gets the item saved above, as its own current field may lag behind the
        // context; the menus above it use theirs.
        ctx->current_item = i == 0 ? item : chain[i]->current;
        mnu_open(ctx, chain[i]);
        mnu_highlight(ctx);
    }
}

bool mnu_all_protected(const mnu_context* ctx) {
    // Looks at the current item only. That is enough after mnu_read_choice has tried to step away
    // from an unavailable one: if it is still unavailable, the step found no other.
    return ctx->current_item == nullptr || !mnu_available(ctx->current_item);
}

mnu_choice mnu_read_choice(mnu_context* ctx, const std::bitset<256>& exit_keys) {
    for (;;) {
        mnu_menu* m = ctx->current_menu;
        if (m != nullptr && ctx->current_item != nullptr && !mnu_available(ctx->current_item)) {
            if (m->bar != 0) {
                mnu_step_across(ctx, 1);
            } else {
                mnu_step(ctx, 1);
            }
            // Stepping along a bar can pull down a menu, so the current menu is read again.
            m = ctx->current_menu;
        }
        mnu_highlight(ctx);
        const bool protected_menu = mnu_all_protected(ctx);
        uint8_t key = kbd_upcase(kbd_read_hook());
        bool extended = kbd_last_extended != 0;
        auto hand_back = [&]() {
            mnu_choice c;
            c.key = key;
            c.extended = extended;
            c.protected_menu = protected_menu;
            return c;
        };
        // Codes from 128 up count only as extended keys and lower ones only as ordinary keys, so a
        // typed character above 127 is not taken for an arrow or function key.
        auto is = [&](uint8_t code) { return key == code && extended == (code >= 128); };
        // Exit keys are tested by code alone and before the menu's own use of them, so a caller
        // can claim even Enter or Esc.
        if (exit_keys.test(key) || m == nullptr) return hand_back();

        // Down on a bar item with a sub-menu acts as Enter and opens it; with other items it is
        // handed back further down.
        if (is(KEY_DOWN) && m->bar != 0 && kbd_from_mouse == 0 && ctx->current_item != nullptr &&
            ctx->current_item->type == 'M') {
            key = KEY_ENTER;
            extended = false;
        }
        mnu_item* candidate = nullptr;
        if (extended && ctx->key_letters.test(key)) {
            // Emptied first, because the handler is not called when no code matches or when the
            // item only leads to another menu.
            g_key_code_choice = nullptr;
            mnu_run_hot_key(key, ctx, take_key_code_choice);
            candidate = g_key_code_choice;
            g_key_code_choice = nullptr;
            if (candidate == nullptr) continue;
        } else if (is(KEY_ESC)) {
            if (!leave_menu(ctx)) return hand_back();
            continue;
        } else if (is(KEY_UP) || is(KEY_DOWN)) {
            if (m->bar != 0) return hand_back();
            mnu_step(ctx, is(KEY_DOWN) ? 1 : 0);
            continue;
        } else if (is(KEY_LEFT) || is(KEY_RIGHT)) {
            mnu_step_across(ctx, is(KEY_RIGHT) ? 1 : 0);
            continue;
        } else if (is(KEY_F1)) {
            mnu_item_help(ctx);
            continue;
        } else if (is(KEY_ENTER)) {
            if (!activate(ctx, ctx->current_item)) continue;
            candidate = ctx->current_item;
        } else if (!extended && key >= ' ') {
            mnu_item* before = ctx->current_item;
            if (mnu_hot_key(key, ctx) != 1) {
                // An unchanged item means no match: with several matches the first one found lies
                // behind the current item, so the highlight has moved and the loop goes on.
                if (ctx->current_item == before) return hand_back();  // no item has the letter
                continue;
            }
            if (!activate(ctx, ctx->current_item)) continue;
            candidate = ctx->current_item;
        } else {
            return hand_back();
        }
        mnu_choice c;
        c.item = candidate;
        c.protected_menu = protected_menu;
        return c;
    }
}

void mnu_show_status(mnu_context* ctx, const std::string& path_text) {
    const mnu_status_field& d = ctx->date_field;
    // Column 0 means that the menu has no such field.
    if (d.column != 0 && ctx->header != nullptr) {
        char today[16] = {};
        char shown[40] = {};
        dt_today(today);
        if (d.option == 0) {
            dt_long_date(shown, today);
        } else {
            dt_format_date(shown, today);
        }
        win_write(shown, 0, d.column, d.row, ctx->header);
    }
    const mnu_status_field& p = ctx->path_field;
    if (p.column != 0 && ctx->footer != nullptr) win_write(path_text.c_str(), 0, p.column, p.row, ctx->footer);
}

void mnu_show_clock(const mnu_context* ctx) {
    // Writes straight to the screen and not through a window, so it needs vid_screen, and the
    // field's column and row are screen positions.
    auto put = [](const mnu_status_field& f, const char* text) {
        if (f.column == 0 || vid_screen == nullptr) return;
        vid_put_coded_text(f.column, f.row, 0, VID_ACROSS, vid_columns, vid_screen_bytes, vid_screen,
                           reinterpret_cast<const uint8_t*>(text));
    };
    char text[32] = {};
    put(ctx->clock_field, dt_time_text(text, ctx->clock_field.option));
    // The buffer can serve again because the clock text has already been written out by the first
    // call.
    put(ctx->lock_field, kbd_lock_indicator(text));
}
