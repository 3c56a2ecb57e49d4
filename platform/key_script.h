// The headless key script (QK_KEYS): a text of keys to type.
//
// Plain characters are typed as they stand (UTF-8, turned into code page
// 437); line breaks are ignored, so a script may be spread over lines.
// Tokens in angle brackets:
//   <Enter> <Esc> <Tab> <BkSp> <F1>..<F12> <Up> <Down> <Left> <Right>
//   <Home> <End> <PgUp> <PgDn> <Ins> <Del>, each also after Shift-, Ctrl-
//   and Alt- (<Ctrl-Enter>, <Shift-Tab>, <Alt-X>, <Ctrl-PgUp>, <Ctrl-A>)
//   <Code N>   the key code N: below 128 a character, from 128 on extended
//   <Char N>   the character N (0..255), not extended
//   <Lt>       the character "<"
//   <Dump NAME>  writes the screen as NAME.txt and NAME.attr
//   <Wait MS>  the keys after it arrive MS milliseconds later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

struct script_item {
    enum kind_t { key, dump, wait } kind = key;
    bios_key keystroke; // key
    std::string name;   // dump
    int64_t ms = 0;     // wait
};

// Parses a script; false with a message naming the line on a token that is
// not known, a character code page 437 lacks, or a dump name that is not
// plain (letters, digits, "_", "-", "." and not starting with ".").
bool key_script_parse(std::string_view text, std::vector<script_item>* items,
                      std::string* error);
