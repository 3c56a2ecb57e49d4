/*
 * Leaves the outer loop its instructions in the shared block: three counted texts with the
 * commands, and a note that is present only when the block came from a block file. The note is
 * changed by reading it, setting some fields and writing it back, so the routines keep what
 * another has put there.
 */
#include "apps/menu/zn_hand_off.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/paths.h"
#include "base/shared_block.h"
#include "platform/loop_area.h"
#include "utilrt/base/shared_block.h"

namespace {

void put_counted(uint8_t* field, int width, const std::string& text) {
    // One byte of the width holds the length: "ZN" in a field of width 5 becomes 2, 'Z', 'N', 0,
    // 0. A longer text is cut to width - 1 characters, and the clearing leaves nothing of a former
    // text behind.
    const size_t n = text.size() < static_cast<size_t>(width - 1) ? text.size() : static_cast<size_t>(width - 1);
    std::memset(field, 0, static_cast<size_t>(width));
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text.data(), n);
}

// The note can be written only into a block handed over in a block file.
uint8_t* block_file_start() { return ut::gv_from_menu ? ut::gv_block_ptr : nullptr; }

std::string linux_current_directory() {
    std::string out;
    // The text getcwd allocates is freed after copying; on failure the result is empty.
    if (char* wd = getcwd(nullptr, 0)) {
        out = wd;
        std::free(wd);
    }
    return out;
}

} // namespace

void zn_hand_over(const std::string& program, const std::string& tail, const std::string& restart, uint8_t kind,
                  const std::string& wanted) {
    if (ut::gv_current != nullptr) {
        put_counted(ut::gv_current + GV_RUN_PROGRAM, GV_RUN_PROGRAM_WIDTH, program);
        put_counted(ut::gv_current + GV_RUN_TAIL, GV_RUN_TAIL_WIDTH, tail);
        put_counted(ut::gv_current + GV_RESTART, GV_RESTART_WIDTH, restart);
    }
    if (uint8_t* block = block_file_start()) {
        // Reading the note first keeps the batch file fields that zn_note_batch_file may have set.
        loop_note note = loop_note_read(block);
        note.run_kind = kind;
        note.wanted_program = wanted;
        note.directory = linux_current_directory();
        loop_note_write(block, note);
    }
}

void zn_note_batch_file(const std::string& dos_path) {
    uint8_t* block = block_file_start();
    if (block == nullptr) return;
    std::string linux_path;
    // A path that cannot be converted leaves the note as it was.
    if (dos_path_to_linux(dos_path.c_str(), &linux_path) != DOS_OK) return;
    loop_note note = loop_note_read(block);
    note.run_kind = LOOP_RUN_NONE;
    note.batch_written = true;
    note.batch_file = linux_path;
    note.directory = linux_current_directory();
    loop_note_write(block, note);
}

void zn_clear_note() {
    if (uint8_t* block = block_file_start()) loop_note_clear(block);
}
