// The base tests run headless: no terminal, a virtual clock, an empty key
// script (keys are typed by the tests), a tone log and a dump directory.
#pragma once

#include <string>

// The directory that holds the key script, the tone log and screen dumps.
const std::string& test_env_dir();
// The lines of the tone log so far.
std::string test_env_tones();
