// ZN's forms start-up and its reading of the display-attribute file.
// Stands in for the utility runtime's forms start-up until its attribute
// reading keeps what was read after a read error: today a QKATTR.SET that
// cannot be read to its end ends the program that every station starts
// from. Here the file is read first with the runtime's line rules; after a
// read error an alert says so, what was read is kept, and the runtime's
// start-up then runs with the file out of its way.
#pragma once

void zn_forms_start_up();
