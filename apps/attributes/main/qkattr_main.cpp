// QKATTR (see attribute_program.h).
#include "apps/attributes/attribute_program.h"

int main() { return app_attr_main(); }
