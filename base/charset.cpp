/*
 * Keeps sets of byte values as 256 bits and changes them in place. The list and text forms go
 * through set_add and set_remove, so they share one way of finding the bit.
 */
#include "base/charset.h"

#include <cstring>

void set_add(char_set* set, int c) {
    // The mask brings a negative char to its byte value, -1 to 255, so the index stays within the
    // 32 bytes. 'A', 65, is bit 1 of byte 8.
    const unsigned v = static_cast<unsigned>(c) & 0xFF;
    set->bits[v / 8] = static_cast<uint8_t>(set->bits[v / 8] | (1u << (v % 8)));
}

void set_remove(char_set* set, int c) {
    const unsigned v = static_cast<unsigned>(c) & 0xFF;
    set->bits[v / 8] = static_cast<uint8_t>(set->bits[v / 8] & ~(1u << (v % 8)));
}

int set_contains(const char_set* set, int c) {
    const unsigned v = static_cast<unsigned>(c) & 0xFF;
    return (set->bits[v / 8] >> (v % 8)) & 1;
}

void set_add_list(char_set* set, std::initializer_list<int> chars) {
    for (int c : chars) {
        // Character 0 therefore cannot enter through a list, only through set_add.
        if (c == 0) break;
        set_add(set, c);
    }
}

void set_remove_list(char_set* set, std::initializer_list<int> chars) {
    for (int c : chars) {
        if (c == 0) break;
        set_remove(set, c);
    }
}

void set_of_chars(char_set* set, std::initializer_list<int> chars) {
    std::memset(set->bits, 0, sizeof set->bits);
    set_add_list(set, chars);
}

void set_of_string(char_set* set, const char* text) {
    std::memset(set->bits, 0, sizeof set->bits);
    for (; *text != '\0'; ++text) {
        set_add(set, static_cast<uint8_t>(*text));
    }
}

void set_union(char_set* dst, const char_set* a, const char_set* b) {
    for (int i = 0; i < 32; ++i) {
        // Each byte is read before it is written, so dst may be a or b.
        dst->bits[i] = static_cast<uint8_t>(a->bits[i] | b->bits[i]);
    }
}

void set_intersect(char_set* dst, const char_set* a, const char_set* b) {
    for (int i = 0; i < 32; ++i) {
        dst->bits[i] = static_cast<uint8_t>(a->bits[i] & b->bits[i]);
    }
}
