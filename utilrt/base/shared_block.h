// The shared global-variable block as a utility program keeps it: the main
// library's one block and record (base/shared_block.h), kept under this
// runtime's rules (utilrt/base/base_rules.h): its texts length-prefixed
// (form flag 'P'), a block this program makes taken from the runtime's
// heap, a block handed over in the NUL-ended form converted when the
// program attaches it. Every module of the process, the main library's
// included, reads the same block, own path and search list.
#pragma once

#include <cstdint>

#include "base/shared_block.h"
#include "utilrt/base/counted_string.h"

namespace ut {

using ::gv_allocated;   // 1 when this program made the block
using ::gv_block_ptr;
using ::gv_current;     // the record in use
using ::gv_from_menu;   // 1 when the block was handed over
using ::gv_nul_to_counted;
// Length-prefixed views of the main library's own path, directory, name,
// extension and search list (QKPATH;PATH;own directory), taken when the
// block is attached or the own path found.
extern const pstr& gv_own_path;
extern const pstr& gv_own_dir;
extern const pstr& gv_own_name;
extern const pstr& gv_own_ext;
extern const pstr& path_search_list;

// Once: installs this runtime's block rules, then the main library's
// attach: finds or makes the block, finds the own path, fills or converts
// the block, registers its release at exit, builds the search list.
// Without a block "Unable To Locate/Allocate The Requested Global Variable
// Space" goes to the standard output as a line and the program ends.
void gv_attach();
// 1 when a handed-over block was found or a new one made (from the heap,
// the signature length-prefixed, the size 539 at offset 9).
int gv_find_or_allocate(const char* signature, int32_t data_size, uint8_t** block, int* allocated);
// Sets gv_current; fills a new block with length-prefixed defaults (form
// 'P'), or converts a handed-over block in 'C' form to 'P'.
void gv_fill_defaults(uint8_t* block);
void gv_find_own_path();
bool gv_decode_address(const char* text, uint32_t* value);
// Exit routine: frees the block when this program made it.
void gv_exit_free();

// A length-prefixed text field of the record.
pstr gv_text(int offset, int width);

// Tests: forgets the once-only state.
void gv_reset_for_tests();

} // namespace ut
