// The decoder of terminal input: bytes from the terminal become BIOS
// keystrokes and mouse reports.
//
// It knows the xterm CSI and SS3 forms with modifiers, the VT220 "~" forms,
// the Linux console's function keys, rxvt's "$", "^" and "@" forms, the
// extended key reports (the progressive keyboard protocol's CSI u, with its
// sub-parameters and event types, and xterm's modifyOtherKeys form CSI 27 ;
// mods ; code ~), SGR mouse reports (mode 1006), Alt as ESC before a key,
// and UTF-8 characters (turned into code page 437, or dropped when the code
// page has no such character). A lone ESC is the Esc key once the ESC delay
// has passed without a following byte. An unknown or broken sequence is
// dropped whole. The terminal's answers to the two questions asked at start
// (the keyboard protocol's flags, CSI ? flags u, and the primary device
// attributes, CSI ? ... c) come back as events of their own.
//
// The decoder is pure: it is fed bytes with the time they arrived and hands
// back events, so it is tested with tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

struct mouse_report {
    int button = 0;   // 0 left, 1 middle, 2 right
    bool motion = false;
    bool press = true; // false for a release
    int column = 1;   // 1-based terminal cell
    int row = 1;
};

enum class term_event_kind : uint8_t {
    key,
    mouse,
    keyboard_flags,    // the terminal has the progressive keyboard protocol
    device_attributes, // the answer to the primary device attributes
};

struct term_event {
    term_event_kind kind = term_event_kind::key;
    bios_key key;       // key
    mouse_report mouse; // mouse
    // keyboard_flags: the flags in force; device_attributes: 1 when the
    // attributes name the text locator (a mouse), else 0.
    int value = 0;
};

constexpr int KEY_ESC_DELAY_MS = 25;
constexpr size_t KEY_MAX_SEQUENCE = 64;

struct key_decoder {
    int esc_delay_ms = KEY_ESC_DELAY_MS;
    std::string pending;         // bytes of an unfinished sequence or character
    int64_t pending_since = 0;   // when its first byte arrived
    bool discarding = false;     // inside an over-long sequence, dropping to its end
};

// Decodes the bytes that arrived at now_ms; events are appended to out.
// A sequence left unfinished by an earlier feed whose ESC delay has passed
// is settled first.
void key_decoder_feed(key_decoder* d, const uint8_t* bytes, size_t count, int64_t now_ms,
                      std::vector<term_event>* out);

// Settles an unfinished sequence whose ESC delay has passed by now_ms: a lone
// ESC becomes Esc, ESC and one character becomes that Alt key, anything else
// is dropped.
void key_decoder_expire(key_decoder* d, int64_t now_ms, std::vector<term_event>* out);

// When key_decoder_expire must run next, or -1 when nothing is pending.
int64_t key_decoder_deadline(const key_decoder* d);
