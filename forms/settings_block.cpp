#include "forms/settings_block.h"

#include <cstring>

exe_settings exe_settings_block = {EXE_DEFAULT_LAYOUT_COUNT, EXE_DEFAULT_SAVER_DELAY};

void exe_encode_settings(const exe_settings& settings, uint8_t out[EXE_SETTINGS_SIZE]) {
    std::memcpy(out, EXE_SETTINGS_MARKER, EXE_MARKER_SIZE);
    out[9] = settings.layout_count;
    uint16_t delay = static_cast<uint16_t>(settings.saver_delay);
    out[10] = static_cast<uint8_t>(delay & 0xFF);
    out[11] = static_cast<uint8_t>(delay >> 8);
}

bool exe_decode_settings(const uint8_t in[EXE_SETTINGS_SIZE], exe_settings* settings) {
    if (std::memcmp(in, EXE_SETTINGS_MARKER, EXE_MARKER_SIZE) != 0) return false;
    settings->layout_count = in[9];
    settings->saver_delay = static_cast<int16_t>(in[10] | (in[11] << 8));
    return true;
}

void exe_encode_password(const char* password, uint8_t out[EXE_PASSWORD_SIZE]) {
    std::memcpy(out, EXE_PASSWORD_MARKER, EXE_MARKER_SIZE);
    std::memset(out + EXE_MARKER_SIZE, 0, EXE_PASSWORD_SIZE - EXE_MARKER_SIZE);
    size_t n = strnlen(password, EXE_PASSWORD_MAX);
    std::memcpy(out + EXE_MARKER_SIZE, password, n);
}

bool exe_decode_password(const uint8_t in[EXE_PASSWORD_SIZE], char* out) {
    if (std::memcmp(in, EXE_PASSWORD_MARKER, EXE_MARKER_SIZE) != 0) return false;
    size_t n = strnlen(reinterpret_cast<const char*>(in + EXE_MARKER_SIZE), EXE_PASSWORD_MAX);
    std::memcpy(out, in + EXE_MARKER_SIZE, n);
    out[n] = '\0';
    return true;
}

int64_t exe_find_marker(const uint8_t* data, size_t size, const char* marker) {
    const int64_t m = static_cast<int64_t>(std::strlen(marker));
    if (m < 2) return -1;
    const int64_t length = static_cast<int64_t>(size);
    const int64_t window = static_cast<int64_t>(EXE_SCAN_WINDOW);
    int64_t start = length > window ? length - window : 0;
    for (;;) {
        const int64_t count = length - start < window ? length - start : window;
        int64_t matched = 0;
        int64_t scanned = 0;
        while (scanned < count && matched < m) {
            if (data[start + scanned] == static_cast<uint8_t>(marker[matched])) {
                ++matched;
            } else {
                matched = 0;
            }
            ++scanned;
        }
        if (matched == m) return start + scanned - m;
        // The window at the very start is read too, so a marker in the
        // first bytes of a long file is found.
        if (start == 0) return -1;
        start -= window - 2 - m;
        if (start < 0) start = 0;
    }
}
