// ZN's logon and password updates. ZN is the one program that logs
// operators on: it writes the operator name (length-prefixed) and the
// security level into the shared block, where every program it hands over
// to finds them. The master operator CHIEF checks against the master
// password kept, scrambled at level 9, in ZN's settings file.
#pragma once

namespace zn {

// "Security Logon (Esc-Abort)": the level is 0 from the start until a
// check succeeds. Passwords are not echoed, and the typed copies are wiped.
void sec_logon();

// Alt-U and U items: below level 9 the operator-password program is
// started at once; level 9 chooses between it (1) and the master password
// (2). At level 0 an alert says to log on first.
void run_password_update();

// The master-password update: the change dialog with the stored password
// at level 9; a new one is stored in the password block.
void sec_change_master_password();

} // namespace zn
