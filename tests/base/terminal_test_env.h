// The base tests run headless: no terminal, a virtual clock, an empty key
// script (keys are typed by the tests), a tone log and a dump directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The directory that holds the key script, the tone log and screen dumps.
const std::string& test_env_dir();
// The lines of the tone log so far.
std::string test_env_tones();

// Runs body in a child process and gives its exit code and, when it ended
// as a headless run whose script is used up, the final screen's rows.
int test_env_in_child(const std::function<void()>& body, std::vector<std::string>* final_rows);
