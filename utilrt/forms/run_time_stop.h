// The runtime's error stop: "Runtime error <code>" on the standard output,
// then the halt (mem_halt: the program's fatal hook, every open file closed
// with its cached pages written), and the program ends with that code.
#pragma once

namespace ut {

[[noreturn]] void run_time_stop(int code);

} // namespace ut
