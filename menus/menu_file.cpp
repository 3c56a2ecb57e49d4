/*
 * Translates menu files between their byte form and menu structures in memory. mnu_decode walks
 * the bytes once with a bounded reader: the head, then one fixed-size record per menu, each
 * followed by its variable-length items, which are linked into a ring. Windows are not unpacked;
 * mnu_window_record_size measures them so that their offsets can be kept and the reader can move
 * past them. A file that ends early still yields what was read before the cut, and flags in the
 * result tell how far decoding got. mnu_encode writes the same layout from structures, and the
 * small functions between answer questions about single items and keys.
 */
#include "menus/menu_file.h"

#include <cstring>

const char MNU_TEXT_TOO_FEW_LINES[] = "Unsupported Video Mode, Not Enough Lines Available.  Needs :";

namespace {

// A bounded reader over the file's bytes: every read checks what is left and
// fails, without moving, when the file is shorter.
struct byte_reader {
    const uint8_t* data;
    size_t size;
    // Never exceeds size, so left() cannot wrap around.
    size_t pos;

    size_t left() const { return size - pos; }

    bool u8(uint8_t* out) {
        if (left() < 1) return false;
        *out = data[pos++];
        return true;
    }
    bool i16(int16_t* out) {
        if (left() < 2) return false;
        *out = static_cast<int16_t>(static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8)));
        pos += 2;
        return true;
    }
    bool bytes(void* out, size_t n) {
        if (left() < n) return false;
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
    // A length byte and that many characters.
    bool string(std::string* out) {
        if (left() < 1) return false;
        size_t n = data[pos];
        // Checks the length byte and the text together. With a length byte of 5 and only 3
        // characters left, this fails with pos still on the length byte.
        if (left() < 1 + n) return false;
        out->assign(reinterpret_cast<const char*>(data + pos + 1), n);
        pos += 1 + n;
        return true;
    }
    // Reads the three bytes one by one, so a failure may leave pos after the first of them;
    // mnu_decode gives up at that point.
    bool status_field(mnu_status_field* f) {
        return u8(&f->column) && u8(&f->row) && u8(&f->option);
    }
};

// Fills the stored 67 bytes of a menu from a record known to be complete.
void decode_menu_record(const uint8_t* r, mnu_menu* m) {
    m->number = r[0];
    m->x = static_cast<int16_t>(static_cast<uint16_t>(r[1] | (r[2] << 8)));
    m->y = static_cast<int16_t>(static_cast<uint16_t>(r[3] | (r[4] << 8)));
    m->width = r[5];
    m->height = r[6];
    m->fill_attr = r[7];
    m->border_attr = r[8];
    m->shadow = r[9];
    std::memcpy(m->border, r + 10, 8);
    m->title_position = r[18];
    size_t title_length = r[19];
    // The title area is 40 bytes whatever the stored length says. A stored length of 60 is cut to
    // 40, which keeps the copy inside the area and puts the terminator at index 40.
    if (title_length > static_cast<size_t>(MNU_TITLE_MAX)) title_length = MNU_TITLE_MAX;
    std::memcpy(m->title, r + 20, title_length);
    m->title[title_length] = 0;
    m->item_attr = r[60];
    m->unavailable_attr = r[61];
    m->hot_attr = r[62];
    m->reserved = r[63];
    m->item_count = r[64];
    m->bar = r[65];
    m->highlight_attr = r[66];
}

enum class item_result { complete, partial, missing };

// Reads one item. complete: all of it is there. partial: the item is there
// but its help window is cut (the file ends inside it). missing: the file
// ends before the item's help flag; nothing is kept.
item_result decode_item(byte_reader* rd, int version, mnu_item* it) {
    // Works on a copy of the reader and writes it back only at the end, so a missing item leaves
    // the caller's position at the item's start.
    byte_reader r = *rd;
    uint8_t type = 0;
    if (!r.u8(&it->column) || !r.u8(&it->row) || !r.u8(&it->security) ||
        !r.u8(&it->hot_position) || !r.u8(&type)) {
        return item_result::missing;
    }
    it->type = static_cast<char>(type);
    it->menu_level = 0;
    // Version 1 items have no menu level byte; reading one there would shift every later field by
    // a byte. They keep level 0.
    if (version != 1 && !r.u8(&it->menu_level)) return item_result::missing;
    uint8_t wait = 0;
    uint8_t help = 0;
    if (!r.string(&it->directory) || !r.string(&it->target) || !r.u8(&wait) ||
        !r.string(&it->parameters) || !r.string(&it->text) ||
        !r.bytes(it->key_code, MNU_KEY_CODE_LENGTH) || !r.u8(&help)) {
        return item_result::missing;
    }
    it->wait = static_cast<char>(wait);
    it->key_code[MNU_KEY_CODE_LENGTH] = 0;
    it->help_offset = 0;
    item_result result = item_result::complete;
    if (help != 0) {
        bool complete = false;
        // The record is only measured here. Its size is needed even though the contents stay in
        // the file, because the next item starts right after it.
        size_t n = mnu_window_record_size(r.data + r.pos, r.left(), &complete);
        if (n == 0) {
            r.pos = r.size;  // the help window's head is cut: no help
            result = item_result::partial;
        } else {
            // Offset from the start of the decoded bytes. It stays 0 when the item has no usable
            // help window.
            it->help_offset = static_cast<int64_t>(r.pos);
            r.pos += n;
            if (!complete) result = item_result::partial;
        }
    }
    *rd = r;
    return result;
}

// Reads the items of a menu (up to its stored count) into a ring. Returns
// false when the file ended inside them; the items read are kept.
bool decode_items(byte_reader* rd, int version, mnu_menu* m, bool keep) {
    // The last item linked so far. The ring is open while items are being added and is closed
    // after the loop.
    mnu_item* last = nullptr;
    bool whole = true;
    for (int i = 0; i < m->item_count; ++i) {
        mnu_item* it = new mnu_item;
        item_result res = decode_item(rd, version, it);
        // Items of an unwanted menu are still decoded, since their length is known only by reading
        // them, and then thrown away. Damage in them ends the menu just as in a kept one.
        if (res == item_result::missing || !keep) {
            delete it;
            if (res != item_result::complete) {
                whole = false;
                break;
            }
            continue;
        }
        it->owner = m;
        if (last == nullptr) {
            m->first = it;
        } else {
            last->next = it;
            it->previous = last;
        }
        last = it;
        // A partial item is linked before the loop stops, so it is kept without its full help
        // window.
        if (res == item_result::partial) {
            whole = false;
            break;
        }
    }
    // Joins the ends so that stepping wraps around. A single item becomes its own next and
    // previous; with no items there is nothing to join.
    if (last != nullptr) {
        last->next = m->first;
        m->first->previous = last;
    }
    m->current = m->first;
    return whole;
}

}  // namespace

// Returns the bytes a window record takes at data: 0 when even its head is cut, or size with
// complete false when the data ends among the runs. For example, a head followed by one run of 3
// characters and the ending flag gives the head size + 5 + 3 + 1.
size_t mnu_window_record_size(const uint8_t* data, size_t size, bool* complete) {
    *complete = false;
    if (size < static_cast<size_t>(MNU_WINDOW_HEAD_SIZE)) return 0;
    size_t pos = MNU_WINDOW_HEAD_SIZE;
    // Runs: flag, attribute, column, row, length, text; a flag of 0 ends them.
    while (pos < size) {
        if (data[pos] == 0) {
            *complete = true;
            return pos + 1;
        }
        // The five fixed bytes of a run must be present before its length byte, the fifth, may be
        // read.
        if (size - pos < 5) return size;
        size_t length = data[pos + 4];
        if (size - pos - 5 < length) return size;
        pos += 5 + length;
    }
    return size;
}

// Fills out afresh from the file's bytes. Each return before head_complete is set means that the
// head was cut and no menus were read, and truncated is not set then, so a caller has to look at
// both flags. The menus handed out are heap objects, to be released with mnu_free_menu.
void mnu_decode(const uint8_t* data, size_t size, int first_menu, int max_menus,
                mnu_decoded* out) {
    *out = mnu_decoded{};
    if (first_menu <= 0) first_menu = 1;
    if (max_menus <= 0) max_menus = MNU_MAX_MENUS;
    byte_reader r{data, size, 0};
    mnu_file_head& h = out->head;

    if (size >= static_cast<size_t>(MNU_VERSION_HEADER_SIZE) && std::memcmp(data + 1, "VER", 3) == 0) {
        uint8_t d1 = data[4];
        uint8_t d2 = data[5];
        bool digits = d1 >= '0' && d1 <= '9' && d2 >= '0' && d2 <= '9';
        // Digits "02" give 2. Anything but two digits gives 0, which decode_item treats like every
        // version other than 1: a menu level byte is expected.
        h.version = digits ? (d1 - '0') * 10 + (d2 - '0') : 0;
        r.pos = MNU_VERSION_HEADER_SIZE;
    } else if (size >= 4 && size < static_cast<size_t>(MNU_VERSION_HEADER_SIZE) &&
               std::memcmp(data + 1, "VER", 3) == 0) {
        return;  // a version header cut short: nothing follows it
    }

    uint8_t lines = 0;
    if (!r.u8(&lines)) return;
    h.lines_needed = lines == 1 ? 25 : lines;
    out->lines_read = true;
    uint8_t header_flag = 0;
    uint8_t footer_flag = 0;
    if (!r.u8(&h.background_char) || !r.u8(&h.background_attr) || !r.status_field(&h.path_field) ||
        !r.status_field(&h.date_field) || !r.status_field(&h.clock_field) ||
        !r.status_field(&h.lock_field) || !r.u8(&header_flag)) {
        return;
    }
    int64_t* windows[2] = {&h.header_window, &h.footer_window};
    for (int w = 0; w < 2; ++w) {
        // The footer's flag lies behind the header's window record, so it can be read only once
        // that record has been passed.
        if (w == 1 && !r.u8(&footer_flag)) return;
        if ((w == 0 ? header_flag : footer_flag) == 0) continue;
        bool complete = false;
        size_t n = mnu_window_record_size(r.data + r.pos, r.left(), &complete);
        if (n == 0) return;
        *windows[w] = static_cast<int64_t>(r.pos);
        r.pos += n;
        // The offset of a cut window is already stored here, but head_complete stays unset.
        if (!complete) return;
    }
    out->head_complete = true;

    int kept = 0;
    // Only kept menus count towards max_menus. With first_menu 3 and max_menus 2, a file holding
    // menus 1 to 5 in order yields 3 and 4.
    while (r.left() > 0 && kept < max_menus) {
        if (r.left() < static_cast<size_t>(MNU_MENU_RECORD_SIZE)) {
            out->truncated = true;
            break;
        }
        mnu_menu* m = new mnu_menu;
        decode_menu_record(r.data + r.pos, m);
        r.pos += MNU_MENU_RECORD_SIZE;
        // Menu 0 has no slot; menus below the first wanted are passed over.
        bool keep = m->number != 0 && m->number >= first_menu;
        // Runs for unwanted menus too, as the next menu record begins where these items end.
        bool whole = decode_items(&r, h.version, m, keep);
        if (!keep) {
            mnu_free_menu(m);
        } else {
            if (m->title[0] == 0) m->title_position = 1;
            out->menus.push_back(m);
            ++kept;
        }
        if (!whole) {
            out->truncated = true;
            break;
        }
    }
}

void mnu_free_menu(mnu_menu* menu) {
    if (menu == nullptr) return;
    mnu_item* it = menu->first;
    while (it != nullptr) {
        // The link back to the first item is turned into null, which ends the walk, also for a
        // ring of one. It is read before the item is deleted.
        mnu_item* next = it->next == menu->first ? nullptr : it->next;
        delete it;
        it = next;
    }
    delete menu;
}

// Both levels are inclusive: an item of security 5 is available to an operator of level 5.
bool mnu_item_available(const mnu_item* item, int operator_level, int menu_level) {
    return item->security <= operator_level && item->menu_level <= menu_level && item->type != 'I';
}

// The position counts from 1, so position 2 in "Exit" gives 'x', in the case it is stored. Returns
// 0 when the position is 0 or beyond the text.
char mnu_hot_letter(const mnu_item* item) {
    if (item->hot_position == 0 || item->hot_position > item->text.size()) return 0;
    return item->text[item->hot_position - 1];
}

bool mnu_key_code_blank(const mnu_item* item) {
    return std::memcmp(item->key_code, "   ", MNU_KEY_CODE_LENGTH) == 0;
}

// Returns the key byte for Alt with c, or 0 when c has none; lower-case letters give 0, so callers
// pass upper case. 'A' gives 0x80 | 0x1E = 0x9E.
uint8_t mnu_alt_key(uint8_t c) {
    // Scan codes of the letter keys A to Z.
    static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(0x80 | letters[c - 'A']);
    // '1' to '8' fill 248 to 255, the top of the byte's range, so '9' and the keys after it
    // continue from 128.
    if (c >= '1' && c <= '8') return static_cast<uint8_t>(248 + (c - '1'));
    if (c == '9') return 128;
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

namespace {

// The length must fit its single byte; mnu_encode rejects strings over 255 characters before
// calling this.
void put_string(std::vector<uint8_t>* out, const std::string& s) {
    out->push_back(static_cast<uint8_t>(s.size()));
    out->insert(out->end(), s.begin(), s.end());
}

void put_status(std::vector<uint8_t>* out, const mnu_status_field& f) {
    out->push_back(f.column);
    out->push_back(f.row);
    out->push_back(f.option);
}

void put_i16(std::vector<uint8_t>* out, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    out->push_back(static_cast<uint8_t>(u & 0xFF));
    out->push_back(static_cast<uint8_t>(u >> 8));
}

}  // namespace

// Writes the layout mnu_decode reads. On failure it returns false with error set, and out may hold
// the part already written, so its contents count only after true.
bool mnu_encode(const mnu_encoded_file& file, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    const mnu_file_head& h = file.head;
    if (h.version < 1 || h.version > 99) {
        *error = "version must be 1 to 99";
        return false;
    }
    out->push_back(5);
    out->push_back('V');
    out->push_back('E');
    out->push_back('R');
    out->push_back(static_cast<uint8_t>('0' + h.version / 10));
    out->push_back(static_cast<uint8_t>('0' + h.version % 10));
    out->push_back(h.lines_needed);
    out->push_back(h.background_char);
    out->push_back(h.background_attr);
    put_status(out, h.path_field);
    put_status(out, h.date_field);
    put_status(out, h.clock_field);
    put_status(out, h.lock_field);
    // Window records are copied as they stand. They must be whole, with their ending 0 flag,
    // because the decoder finds the next field by measuring them.
    for (const std::vector<uint8_t>* w : {&file.header_record, &file.footer_record}) {
        out->push_back(w->empty() ? 0 : 1);
        out->insert(out->end(), w->begin(), w->end());
    }
    for (const mnu_encoded_menu& em : file.menus) {
        const mnu_menu& m = em.menu;
        size_t title_length = std::strlen(m.title);
        if (title_length > static_cast<size_t>(MNU_TITLE_MAX)) {
            *error = "menu title over 40 characters";
            return false;
        }
        if (em.items.size() > 255) {
            *error = "more than 255 items in a menu";
            return false;
        }
        out->push_back(m.number);
        put_i16(out, m.x);
        put_i16(out, m.y);
        for (uint8_t b : {m.width, m.height, m.fill_attr, m.border_attr, m.shadow}) out->push_back(b);
        out->insert(out->end(), m.border, m.border + 8);
        out->push_back(m.title_position);
        out->push_back(static_cast<uint8_t>(title_length));
        // Pads the title with zeros to its full 40 bytes, since the fields after it are read at
        // fixed offsets.
        uint8_t title[MNU_TITLE_MAX] = {};
        std::memcpy(title, m.title, title_length);
        out->insert(out->end(), title, title + MNU_TITLE_MAX);
        // The count comes from em.items, the list written below, and not from the menu's own
        // item_count or ring.
        for (uint8_t b : {m.item_attr, m.unavailable_attr, m.hot_attr, m.reserved,
                          static_cast<uint8_t>(em.items.size()), m.bar, m.highlight_attr}) {
            out->push_back(b);
        }
        for (const mnu_encoded_item& ei : em.items) {
            const mnu_item& it = ei.item;
            for (const std::string* s : {&it.directory, &it.target, &it.parameters, &it.text}) {
                if (s->size() > 255) {
                    *error = "item string over 255 characters";
                    return false;
                }
            }
            // Refused instead of dropped silently: without its level the item would read back as
            // level 0 and be open at every menu level from 0 up.
            if (h.version == 1 && it.menu_level != 0) {
                *error = "a version 1 file has no menu levels";
                return false;
            }
            for (uint8_t b : {it.column, it.row, it.security, it.hot_position,
                              static_cast<uint8_t>(it.type)}) {
                out->push_back(b);
            }
            if (h.version != 1) out->push_back(it.menu_level);
            put_string(out, it.directory);
            put_string(out, it.target);
            out->push_back(static_cast<uint8_t>(it.wait));
            put_string(out, it.parameters);
            put_string(out, it.text);
            out->insert(out->end(), it.key_code, it.key_code + MNU_KEY_CODE_LENGTH);
            out->push_back(ei.help_record.empty() ? 0 : 1);
            out->insert(out->end(), ei.help_record.begin(), ei.help_record.end());
        }
    }
    return true;
}
