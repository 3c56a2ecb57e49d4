// Builders for menu files used by the menu tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "menus/menu_file.h"

namespace menu_fixture {

// A stored window record: the 19-byte head, the title and one run per text.
inline std::vector<uint8_t> window_record(uint8_t id, int16_t x, int16_t y, uint8_t w, uint8_t h,
                                          const std::vector<std::string>& lines = {},
                                          const std::string& title = "") {
    // The position is stored low byte first, so x = 300 (0x012C) becomes 2C 01. With the title's
    // length byte and its 40-byte field, a record without lines comes to 19 + 41 + 1 = 61 bytes.
    std::vector<uint8_t> r;
    r.push_back(id);
    r.push_back(static_cast<uint8_t>(x & 0xFF));
    r.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
    r.push_back(static_cast<uint8_t>(y & 0xFF));
    r.push_back(static_cast<uint8_t>((y >> 8) & 0xFF));
    r.push_back(w);
    r.push_back(h);
    r.push_back(0x1F);  // fill
    r.push_back(0x1E);  // border
    r.push_back(0);     // shadow
    const uint8_t border[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    r.insert(r.end(), border, border + 8);
    r.push_back(1);  // title position
    // The length is taken before the padding: "Head" stores 4, then its letters and 36 zeros.
    // Titles must fit in 40 characters.
    r.push_back(static_cast<uint8_t>(title.size()));
    std::string t = title;
    t.resize(40, '\0');
    r.insert(r.end(), t.begin(), t.end());
    uint8_t row = 1;
    // Each run costs five bytes plus its text, and rows count up from 1, so the lines stack from
    // the top of the window. The 0 after the loop closes the record.
    for (const std::string& line : lines) {
        r.push_back(1);
        r.push_back(0x1F);
        r.push_back(1);
        r.push_back(row++);
        r.push_back(static_cast<uint8_t>(line.size()));
        r.insert(r.end(), line.begin(), line.end());
    }
    r.push_back(0);
    return r;
}

inline mnu_encoded_item item(const std::string& text, char type = 'B', uint8_t hot = 1,
                             const char* key = "   ", const std::string& target = "") {
    mnu_encoded_item e;
    e.item.text = text;
    e.item.type = type;
    e.item.hot_position = hot;
    e.item.target = target;
    e.item.wait = 'N';
    // Exactly three bytes are copied, without a terminator, so a shorter code must be padded with
    // blanks, as in "F  ".
    std::memcpy(e.item.key_code, key, 3);
    return e;
}

inline mnu_encoded_menu menu(uint8_t number, std::vector<mnu_encoded_item> items,
                             const char* title = "Menu", bool bar = false) {
    mnu_encoded_menu m;
    m.menu.number = number;
    m.menu.x = 10;
    m.menu.y = 5;
    m.menu.width = 30;
    m.menu.height = static_cast<uint8_t>(items.size() < 1 ? 1 : items.size());
    m.menu.fill_attr = 0x1F;
    m.menu.border_attr = 0x1E;
    const uint8_t border[8] = {0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3, 0xD5};
    std::memcpy(m.menu.border, border, 8);
    m.menu.title_position = 0;
    std::strncpy(m.menu.title, title, MNU_TITLE_MAX);
    m.menu.item_attr = 0x1F;
    m.menu.unavailable_attr = 0x17;
    m.menu.hot_attr = 0x1E;
    m.menu.bar = bar ? 1 : 0;
    m.menu.highlight_attr = 0x70;
    // Bar items sit on row 1 at columns 2, 12, 22; otherwise the items share column 2 on rows 1,
    // 2, 3. This overwrites whatever position the caller gave.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].item.column = bar ? static_cast<uint8_t>(2 + 10 * i) : 2;
        items[i].item.row = bar ? 1 : static_cast<uint8_t>(1 + i);
    }
    m.items = std::move(items);
    return m;
}

inline std::vector<uint8_t> encode(const mnu_encoded_file& f) {
    std::vector<uint8_t> out;
    std::string error;
    // A file the writer refuses comes back as no bytes and the error text is dropped, so the
    // calling test sees it only through its own checks.
    if (!mnu_encode(f, &out, &error)) out.clear();
    return out;
}

// The bytes of a version-1 file: the writer's output without the header.
inline std::vector<uint8_t> encode_v1(mnu_encoded_file f) {
    // The copy is changed, not the caller's file. The file must encode, because the erase below
    // needs a whole header to remove.
    f.head.version = 1;
    std::vector<uint8_t> out = encode(f);
    out.erase(out.begin(), out.begin() + MNU_VERSION_HEADER_SIZE);
    return out;
}

}  // namespace menu_fixture
