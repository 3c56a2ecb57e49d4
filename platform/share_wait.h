// The pause between two tries at a file another station holds (a share
// conflict on open or create). The other station is another process
// working in real time, so this pause is always real, also when the
// program runs on the virtual clock of a headless run: a virtual pause
// would use up a bounded wait before the other station had moved at all.
#pragma once

#include <cstdint>

void dos_share_wait_ms(int ms);
