#include "utilrt/forms/screen_saver.h"

#include "base/keyboard.h"
#include "forms/screen_saver.h"
#include "platform/clock.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/helpers.h"
#include "utilrt/forms/profile.h"
#include "utilrt/forms/rules.h"

namespace ut {

namespace {

bool room_for_copy(size_t bytes) { return heap_free_bytes() > bytes; }
void* alloc_copy(size_t bytes) { return heap_alloc(static_cast<uint32_t>(bytes + UT_SAVER_COPY_EXTRA)); }
void free_copy(void* copy) { heap_free(copy); }

uint32_t time_of_day_seed() {
    clock_wall_time now{};
    clock_wall(&now);
    return static_cast<uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths);
}

int32_t sixteen_bit_number(const char* text) { return str_to_int(pstr(text)); }

const ssv_rules k_saver_rules = {true,       room_for_copy, alloc_copy, free_copy, time_of_day_seed,
                                 UT_DELAY_PICTURE, sixteen_bit_number};

// The saver's rules for one call; the ones found come back at its end.
class saver_scope {
public:
    saver_scope() : before_(ssv_rules_in_use) { ssv_rules_in_use = &k_saver_rules; }
    ~saver_scope() { ssv_rules_in_use = before_; }
    saver_scope(const saver_scope&) = delete;
    saver_scope& operator=(const saver_scope&) = delete;

private:
    const ssv_rules* before_;
};

} // namespace

void ssv_init() {
    ::ssv_delay = SSV_DEFAULT_DELAY;
    kbd_activity = 1;
    ::ssv_draw_hook = ssv_draw;
    kbd_idle_hook = ssv_idle;
}

void ssv_idle() {
    saver_scope scope;
    ::ssv_idle();
}

void ssv_draw() {
    forms_scope forms;  // the box opens through this runtime's windows
    saver_scope scope;
    ::ssv_draw();
}

int16_t ssv_ask_delay() {
    forms_scope forms;
    saver_scope scope;
    return ::ssv_ask_delay();
}

int ssv_check_delay(const char* text) {
    saver_scope scope;
    return ::ssv_check_delay(text);
}

} // namespace ut
