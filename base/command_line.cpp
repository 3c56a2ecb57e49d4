/*
 * Passes on the DOS arguments, turning a null one into an empty text.
 */
#include "base/command_line.h"

#include "platform/dos_program.h"

int arg_count() { return dos_arg_count(); }

const char* arg_value(int i) {
    const char* v = dos_arg(i);
    return v != nullptr ? v : "";
}
