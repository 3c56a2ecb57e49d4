// The shared global-variable block as a utility program keeps it: the same
// block and record layout (base/shared_block.h), with its texts
// length-prefixed (form flag 'P'). A block handed over in the NUL-ended
// form is converted when the program attaches it; a block this program
// makes comes from the runtime's heap.
#pragma once

#include <cstdint>

#include "base/shared_block.h"
#include "utilrt/base/counted_string.h"

namespace ut {

extern uint8_t* gv_current;  // the record in use
extern uint8_t* gv_block_ptr;
extern int gv_allocated;     // 1 when this program made the block
extern int gv_from_menu;     // 1 when the block was handed over
extern pstr gv_own_path, gv_own_dir, gv_own_name, gv_own_ext;
extern pstr path_search_list; // QKPATH;PATH;own directory

// Once: finds or makes the block, finds the own path, fills or converts the
// block, registers its release at exit, builds the search list. Without a
// block "Unable To Locate/Allocate The Requested Global Variable Space" goes
// to the standard output as a line and the program ends.
void gv_attach();
// 1 when a handed-over block was found or a new one made (from the heap,
// the signature length-prefixed, the size 539 at offset 9).
int gv_find_or_allocate(const char* signature, int32_t data_size, uint8_t** block, int* allocated);
// Sets gv_current; fills a new block with length-prefixed defaults (form
// 'P'), or converts a handed-over block in 'C' form to 'P'.
void gv_fill_defaults(uint8_t* block);
void gv_find_own_path();
bool gv_decode_address(const char* text, uint32_t* value);
// A NUL-ended text in place to a length-prefixed one: the characters before
// the NUL, at most n - 1 of them, move up a byte under their count.
void gv_nul_to_counted(uint8_t* field, int n);
// Exit routine: frees the block when this program made it.
void gv_exit_free();

// A length-prefixed text field of the record.
pstr gv_text(int offset, int width);

// Tests: forgets the once-only state.
void gv_reset_for_tests();

} // namespace ut
