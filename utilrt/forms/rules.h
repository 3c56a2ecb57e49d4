// The utility runtime's rules for the main library's field editor, help
// boxes and attribute-file reader. Every operation of this runtime's forms
// runs inside a forms_scope, which installs the rules and puts back the
// ones it found when it ends (the boxes open their windows through this
// runtime's win_open, which first asks for free memory); a utility program therefore never changes
// what the main library's own callers get.
#pragma once

#include "base/charset.h"
#include "forms/attribute_file.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"

namespace ut {

// The extended keys that end an edit: the main library's list without Tab,
// Shift+Tab and Ctrl+Enter (which never end one here). Programs may add keys.
extern char_set fld_exit_keys;

class forms_scope {
public:
    forms_scope();
    ~forms_scope();
    forms_scope(const forms_scope&) = delete;
    forms_scope& operator=(const forms_scope&) = delete;

private:
    const fld_key_rules* field_;
    const hlp_rules* help_;
    const cfg_read_rules* reading_;
    msg_window_opener opener_;
};

} // namespace ut
