// The program's command line as the kernel holds it (argv), for the
// modules that scan it for switches without being handed argc and argv.
#pragma once

#include <string>
#include <vector>

const std::vector<std::string>& proc_args();
