// The start-up of a utility program's screen, keyboard and common
// services, in the order they need each other: this runtime's rules for
// the main library's base modules (utilrt/base/base_rules.h), for the whole
// process; the heap-error hook,
// then the shared block, the cursor, the keyboard, the video and the dates.
// The engine's start-ups (file-handle table, engine) belong between the
// cursor and the keyboard; a program that uses the engine runs them there
// itself.
#pragma once

namespace ut {

// Runs each start-up once; later calls do nothing.
void start_up_common();

} // namespace ut
