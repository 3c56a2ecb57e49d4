#include "forms/password_scramble.h"

#include <vector>

// Every shift lies in -31..-8: a character c in 20h..FEh then scrambles to
// c + K + (9 - level), which stays within 01h..FFh for every level 0..9.
const int8_t sec_scramble_table[8] = {-13, -27, -9, -21, -17, -30, -11, -24};

uint8_t* sec_scramble_bytes(uint8_t* output, uint8_t mode, const uint8_t* input, size_t n,
                            uint8_t level) {
    if (n == 0) return output;
    // Read from a copy, so that output may be input's own storage.
    const std::vector<uint8_t> source(input, input + n);
    const uint8_t level_shift = static_cast<uint8_t>(SEC_TOP_LEVEL - level);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (n - i + 2) % n;
        if (mode == SEC_SCRAMBLE) {
            const auto shift = static_cast<uint8_t>(sec_scramble_table[(j + 1) % 8]);
            output[i] = static_cast<uint8_t>(source[j] + shift + level_shift);
        } else {
            const auto shift = static_cast<uint8_t>(sec_scramble_table[(i + 1) % 8]);
            output[i] = static_cast<uint8_t>(source[j] - shift - level_shift);
        }
    }
    return output;
}

char* sec_scramble(char* output, uint8_t mode, const char* input, uint8_t level) {
    sec_scramble_bytes(reinterpret_cast<uint8_t*>(output), mode,
                       reinterpret_cast<const uint8_t*>(input), SEC_PASSWORD_LENGTH, level);
    return output;
}
