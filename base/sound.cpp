/*
 * Plays timed speaker tones: a beep's kind picks a pitch and length, and the caller is blocked
 * while the tone sounds, until it is switched off.
 */
#include "base/sound.h"

#include "platform/clock.h"
#include "platform/speaker.h"

void snd_delay(uint16_t ms) {
    clock_sleep_ms(ms);
}

uint16_t snd_divisor(uint16_t hz) {
    // 1193180 / 18 is 66287, too big for 16 bits; 19 Hz gives 62798, which fits.
    if (hz <= 18) {
        return 0;
    }
    return static_cast<uint16_t>(SPEAKER_TIMER_HZ / hz);
}

void snd_tone(uint16_t hz) {
    speaker_on(snd_divisor(hz), hz <= 18 ? 18u : hz);
}

void snd_tone_off() {
    speaker_off();
}

void snd_tone_for(uint16_t hz, double seconds) {
    snd_delay(0);
    double ms = seconds * 1000.0;
    if (!(ms > 0)) {
        ms = 0; // negative or not a number: no wait
    }
    // Held to the range of uint16_t before the cast: 70 seconds sounds for 65535 ms.
    if (ms > 65535) {
        ms = 65535;
    }
    snd_tone(hz);
    snd_delay(static_cast<uint16_t>(ms));
    snd_tone_off();
}

void snd_beep(uint16_t kind) {
    struct sound {
        uint16_t hz;
        double seconds;
    };
    static const sound k_sounds[] = {
        {897, 0.5}, {897, 0.5}, {200, 0.05}, {3500, 0.025}, {30, 0.025},
    };
    if (kind < sizeof k_sounds / sizeof k_sounds[0]) {
        snd_tone_for(k_sounds[kind].hz, k_sounds[kind].seconds);
    }
}
