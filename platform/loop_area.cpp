/*
 * Packs a loop_note into a fixed area of a block and unpacks it again. Each field has a constant
 * offset, so reading and writing must share the constants below. Texts carry their length in front
 * and have no terminator; one that exceeds its field becomes empty, never a shortened path.
 */
#include "platform/loop_area.h"

#include <cstring>

#include "platform/block_file.h"

namespace {

constexpr uint32_t KIND = 0;
constexpr uint32_t BATCH_FLAG = 1;
constexpr uint32_t DIRECTORY = 2;
constexpr uint32_t BATCH_FILE = DIRECTORY + 2 + LOOP_TEXT_MAX;
constexpr uint32_t WANTED = BATCH_FILE + 2 + LOOP_TEXT_MAX;
// The offsets add up as 2 + 1026 = 1028, + 1026 = 2054, + 1 + 80 = 2135.
static_assert(WANTED + 1 + LOOP_NAME_MAX == LOOP_AREA_SIZE);
static_assert(BLOCK_LOOP_AREA + LOOP_AREA_SIZE <= BLOCK_FILE_SIZE);

std::string get_text(const uint8_t* at) {
    const uint32_t n = static_cast<uint32_t>(at[0] | (at[1] << 8));
    // A length beyond the field is not followed, so the read stays inside the area.
    if (n > LOOP_TEXT_MAX) return std::string();
    return std::string(reinterpret_cast<const char*>(at + 2), n);
}

void put_text(uint8_t* at, const std::string& text) {
    const uint32_t n = text.size() <= LOOP_TEXT_MAX ? static_cast<uint32_t>(text.size()) : 0;
    at[0] = static_cast<uint8_t>(n & 0xFF);
    at[1] = static_cast<uint8_t>(n >> 8);
    // Zeroing the whole field first leaves no tail of an earlier, longer text.
    std::memset(at + 2, 0, LOOP_TEXT_MAX);
    std::memcpy(at + 2, text.data(), n);
}

} // namespace

loop_note loop_note_read(const uint8_t* block) {
    const uint8_t* a = block + BLOCK_LOOP_AREA;
    loop_note note;
    note.run_kind = a[KIND];
    note.batch_written = a[BATCH_FLAG] == 1;
    note.directory = get_text(a + DIRECTORY);
    note.batch_file = get_text(a + BATCH_FILE);
    const uint32_t n = a[WANTED] <= LOOP_NAME_MAX ? a[WANTED] : 0;
    note.wanted_program.assign(reinterpret_cast<const char*>(a + WANTED + 1), n);
    return note;
}

void loop_note_write(uint8_t* block, const loop_note& note) {
    uint8_t* a = block + BLOCK_LOOP_AREA;
    a[KIND] = note.run_kind;
    a[BATCH_FLAG] = note.batch_written ? 1 : 0;
    put_text(a + DIRECTORY, note.directory);
    put_text(a + BATCH_FILE, note.batch_file);
    const size_t n = note.wanted_program.size() <= LOOP_NAME_MAX ? note.wanted_program.size() : 0;
    a[WANTED] = static_cast<uint8_t>(n);
    std::memset(a + WANTED + 1, 0, LOOP_NAME_MAX);
    std::memcpy(a + WANTED + 1, note.wanted_program.data(), n);
}

// A zeroed area reads back as LOOP_RUN_NONE, no batch file written and three empty texts.
void loop_note_clear(uint8_t* block) { std::memset(block + BLOCK_LOOP_AREA, 0, LOOP_AREA_SIZE); }
