// Sets of characters: 256 bits, character c a member when bit (c mod 8) of
// byte (c div 8) is set. Plain values the caller owns.
#pragma once

#include <cstdint>
#include <initializer_list>

struct char_set {
    uint8_t bits[32];
};

// Clears the set, then adds each character (the list may end with 0; a 0
// ends it).
void set_of_chars(char_set* set, std::initializer_list<int> chars);
// Clears the set, then adds each character of the text.
void set_of_string(char_set* set, const char* text);
void set_add(char_set* set, int c);
void set_add_list(char_set* set, std::initializer_list<int> chars);
void set_remove(char_set* set, int c);
void set_remove_list(char_set* set, std::initializer_list<int> chars);
int set_contains(const char_set* set, int c);
void set_union(char_set* dst, const char_set* a, const char_set* b);
void set_intersect(char_set* dst, const char_set* a, const char_set* b);
