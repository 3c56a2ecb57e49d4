// ZN's on-line manual. Stands in for the utility runtime's manual viewer
// until it has one: the main library's viewer, started without its module
// start-up (which would start the main library's video and keyboard again
// over the utility runtime's).
#pragma once

#include <string>

// Installs the viewer as the manual hook of context help; once.
void zn_manual_init();
// Opens the manual (a missing one is simply not offered).
void zn_open_manual(const std::string& name);
