// What the terminal's description says of the few things the console asks
// of it: whether the terminal reports a mouse (the description has a mouse
// key, key_mouse) and whether it has an alternate screen (enter_ca_mode).
//
// The description is the compiled terminfo entry named by TERM, read here
// directly: the first of the usual directories that has it, in the legacy
// format or the one with 32-bit numbers. No description, or one that cannot
// be read, says nothing.
#pragma once

#include <string>
#include <vector>

struct terminal_description {
    bool found = false;
    bool mouse = false;
    bool alternate_screen = false;
};

// Decodes a compiled entry; false when the bytes are not one.
bool terminal_description_parse(const std::string& bytes, terminal_description* out);

// The description of the terminal `name` from the first directory that has
// it (each directory holds it as D/x/NAME, x its first letter, or D/78/NAME
// with the letter in hex). A name with "/" in it, or starting with ".", is
// never looked for.
terminal_description terminal_description_find(const std::string& name,
                                               const std::vector<std::string>& directories);

// The directories searched, in order: $TERMINFO, ~/.terminfo, the entries
// of $TERMINFO_DIRS (an empty entry stands for the system's), then
// /etc/terminfo, /lib/terminfo, /usr/share/terminfo, /usr/lib/terminfo.
std::vector<std::string> terminal_description_directories();
