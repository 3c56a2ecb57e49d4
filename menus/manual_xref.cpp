// The cross-reference picker, the page and chapter prompts, the help on
// the viewer's keys and the hand-over to the context help.
#include <algorithm>
#include <cstring>

#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/context_help.h"
#include "forms/help_windows.h"
#include "forms/message_boxes.h"
#include "menus/manual_viewer.h"
#include "menus/manual_views.h"
#include "menus/menu_engine.h"

namespace {

const char* const NO_CROSS_REFERENCES = "Sorry, No Cross References on this Page";
const uint8_t SINGLE_BORDER[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

std::string trimmed(const std::string& text) {
    // Blanks only are removed; tabs stay. For "  AB " first is 2 and last is 3, which gives length
    // 2. A text of blanks alone, or an empty one, gives an empty result.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The picker's menu: number 1, boxed, growing one row per item.
mnu_menu* new_menu() {
    auto* m = new mnu_menu;
    // Has to agree with the slot the picker uses, ctx.menus[1].
    m->number = 1;
    m->x = 2;
    m->y = 2;
    // Width and height are only starting values; add_item raises both as the items come in.
    m->width = 2;
    m->height = 0;
    m->fill_attr = 15;
    m->border_attr = 9;
    m->shadow = 8;
    std::memcpy(m->border, SINGLE_BORDER, sizeof m->border);
    m->title_position = 1;
    m->item_attr = 3;
    m->unavailable_attr = 7;
    m->hot_attr = 14;
    m->highlight_attr = 112;
    m->bar = 0;
    return m;
}

void add_item(mnu_menu* m, const std::string& text) {
    auto* it = new mnu_item;
    it->column = 2;
    // Taken before the height is raised below, so the first item stands on row 1.
    it->row = static_cast<uint8_t>(m->height + 1);
    it->security = 0;
    // Position 1 is the first character of the text, here the letter that man_xref_topics put in
    // front.
    it->hot_position = 1;
    it->type = ' ';
    it->menu_level = 0;
    it->wait = 'N';
    it->text = text;
    it->owner = m;
    if (m->first == nullptr) {
        // The items form a ring: a lone item is its own neighbour on both sides, and the last one
        // is always first->previous.
        m->first = it->next = it->previous = it;
    } else {
        mnu_item* last = m->first->previous;
        last->next = it;
        it->previous = last;
        it->next = m->first;
        m->first->previous = it;
    }
    ++m->item_count;
    ++m->height;
    // Two cells more than the longest text, for a blank on either side: "A - Dates" has 9
    // characters and needs 11. The width is one byte, hence the limit of 255.
    m->width = static_cast<uint8_t>(std::max<size_t>(m->width, std::min<size_t>(text.size() + 2, 255)));
}

// Gives 1 for every input, so no page or chapter range is tested at this prompt.
int ask_check_ok(const char*) { return 1; }

}  // namespace

std::vector<std::string> man_xref_topics(const std::string& cross_references) {
    std::vector<std::string> topics;
    size_t from = 0;
    const std::string list = trimmed(cross_references);
    // A start equal to the size is still valid for substr and gives an empty topic; from then
    // passes the size and the loop ends.
    while (from <= list.size() && topics.size() < MAN_XREF_MAX_TOPICS) {
        size_t bar = list.find(MAN_XREF_SEPARATOR, from);
        if (bar == std::string::npos) bar = list.size();
        std::string topic = trimmed(list.substr(from, bar - from));
        if (man_rules_in_use->xref_topic_max > 0 && topic.size() > man_rules_in_use->xref_topic_max)
            topic.resize(man_rules_in_use->xref_topic_max);
        // The letter counts the topics kept, not the parts read, so an empty part uses none up:
        // Dates, a blank part and Times become "A - Dates" and "B - Times".
        if (!topic.empty()) topics.push_back(std::string(1, static_cast<char>('A' + topics.size())) + " - " + topic);
        from = bar + 1;
    }
    return topics;
}

void man_xref_pick(std::string* topic, const std::string& cross_references) {
    // Emptied first, so each way out except Enter leaves no topic.
    topic->clear();
    const std::vector<std::string> items = man_xref_topics(cross_references);
    if (items.empty()) {
        msg_alert(NO_CROSS_REFERENCES);
        return;
    }
    mnu_context ctx;
    mnu_menu* m = new_menu();
    for (const std::string& text : items) add_item(m, text);
    // Centring has to wait until all items are in, as they set the size. On 80 columns a width of
    // 20 gives 30.
    m->x = static_cast<int16_t>((vid_columns - m->width) / 2);
    m->y = static_cast<int16_t>((vid_rows - m->height) / 2);
    m->current = m->first;
    ctx.menus[1] = m;
    ctx.current_menu = m;
    ctx.current_item = m->first;
    mnu_open(&ctx, m);
    // If the window could not be opened the loop does not run, and the topic stays empty.
    while (m->window != nullptr) {
        mnu_highlight(&ctx);
        const uint8_t key = kbd_upcase(kbd_read_hook());
        const bool extended = kbd_last_extended != 0;
        // The topic is handed over with its letter, as in "B - Times". It is copied before
        // mnu_free discards the item it belongs to.
        if (!extended && key == KEY_ENTER) {
            *topic = ctx.current_item->text;
            break;
        }
        if (!extended && key == KEY_ESC) break;
        if (extended && (key == KEY_UP || key == KEY_DOWN)) {
            mnu_step(&ctx, key == KEY_DOWN ? 1 : 0);
        } else if (!extended && key >= 'A' && key <= 'Z') {
            // A letter only moves the highlight; Enter still has to confirm it.
            mnu_hot_key(key, &ctx);
        }
    }
    mnu_free(&ctx);
}

int man_ask_number(const char* title, const char* initial) {
    char result[16] = {};
    msg_prompt_value(result, 'C', title, initial, "4#", "", ask_check_ok, nullptr);
    // Esc gives back the initial text; an empty one holds no number.
    return man_number_of(result);
}

void man_commands_help() {
    win_record* help = hlp_manual_commands();
    if (help == nullptr) return;
    hlp_context_help(help);
    win_close(&help);
}

void man_install_hooks() { man_view_hook = man_view; }
