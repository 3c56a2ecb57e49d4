// The runtime's error stop: "Runtime error <code>" on the standard output,
// then the program ends with that code.
#pragma once

namespace ut {

[[noreturn]] void run_time_stop(int code);

} // namespace ut
