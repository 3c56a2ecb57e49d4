// Checks of file-name and directory characters as DOS accepts them.
#pragma once

// The part before the first ".": 1 when every character lies in 33..126 and
// none is reserved (" * + , . / : ; < = > ? [ \ ] ^ |); an empty part is
// valid; the part after the "." is not examined.
int path_check_name(const char* text);

// Blanks removed (an empty result is invalid), everything up to the first
// backslash dropped; each following part that ends in a backslash has at
// most 8 characters and none of = / + * . : ; < > ? , | and the double
// quote; a last part without a closing backslash is not examined.
int path_check_dirs(const char* text);
