// The viewer's dialogs over its text window: the overview (F8) and index
// (F9) views, which return the page the operator picks, the cross-reference
// picker (F7), the page and chapter prompts and the help on the viewer's
// keys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The page chosen in the overview, or the current page after Esc.
int man_overview_view(int current_page);
// The page chosen in the index, or the current page after Esc; a search
// text (from the cross-reference picker) places the view on it first.
int man_index_view(const std::string& search, int current_page);
// The key line of the status window while the index view runs.
void man_index_key_line();
// Places the index view on the first entry at or after the search text:
// the screen page, then the entry on it. False when no entry is found (the
// view then stands on the last screen page searched).
bool man_find_index(const std::string& search);

// Topics the picker offers: at most this many, lettered A to W.
constexpr size_t MAN_XREF_MAX_TOPICS = 23;
// The picker's items of a cross-reference list: each non-empty topic,
// trimmed, as "A - topic", "B - topic", ...
std::vector<std::string> man_xref_topics(const std::string& cross_references);

// The lettered picker of the page's cross-reference topics: the chosen
// topic, or empty (also after the alert when the page has none).
void man_xref_pick(std::string* topic, const std::string& cross_references);

// A number asked for in a prompt titled with the text ("Page", "Chapter"),
// picture "4#", box width 78; -1 after Esc or when nothing is typed.
int man_ask_number(const char* title, const char* initial);

// The "Manual Commands" help window through the context-help box.
void man_commands_help();

// Installs the viewer as the on-line manual hook of the context help.
void man_install_hooks();

// The print dialog: menus/manual_print.h.
