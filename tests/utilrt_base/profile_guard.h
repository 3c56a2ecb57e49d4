// A test's profile: the rules of one layer of the utility runtime (and of
// the layers below it) installed for the whole process while the guard
// lives, the main library's own put back after it, so that a test can run
// both profiles side by side.
#pragma once

#include "utilrt/base/profile.h"

template <void (*Install)(ut::rt_profile)>
class profile_guard {
public:
    explicit profile_guard(ut::rt_profile profile = ut::rt_profile::utility) { Install(profile); }
    ~profile_guard() { Install(ut::rt_profile::main); }
    profile_guard(const profile_guard&) = delete;
    profile_guard& operator=(const profile_guard&) = delete;
    // Switches the process to the other profile until the next call.
    void use(ut::rt_profile profile) { Install(profile); }
};
