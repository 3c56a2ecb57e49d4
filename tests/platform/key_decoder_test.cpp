/*
 * Feeds terminal input bytes to the key decoder and compares the resulting events with short
 * expected strings. For each table row, decode runs the bytes through a fresh decoder and lets the
 * ESC delay run out, and describe turns the events into text. The timing tests call feed and
 * expire by hand with chosen millisecond times, because ESC is both a key and the start of longer
 * sequences, and a bare ESC can be told apart only by waiting. Pending input lives in the
 * key_decoder object, while finished events are added to the caller's vector. The last tests check
 * key names and shift bits.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A decoded key as "code" or "code+" (extended); mouse reports as "m...",
// the terminal's answers as "flags=N" and "attributes=L" (L 1 with a
// locator).
std::string describe(const std::vector<term_event>& events) {
    std::string out;
    for (const term_event& e : events) {
        // The separator goes before each event but the first, so no events give an empty string,
        // which is what rows for dropped input expect.
        if (!out.empty()) out += ' ';
        if (e.kind == term_event_kind::keyboard_flags) {
            out += "flags=" + std::to_string(e.value);
            continue;
        }
        if (e.kind == term_event_kind::device_attributes) {
            out += "attributes=" + std::to_string(e.value);
            continue;
        }
        if (e.kind == term_event_kind::mouse) {
            // A left press at column 10, row 5 reads m0p@10,5. Motion adds a v, so button 3 moving
            // at 6,7 reads m3pv@6,7.
            out += "m" + std::to_string(e.mouse.button) + (e.mouse.press ? "p" : "r") +
                   (e.mouse.motion ? "v" : "") + "@" + std::to_string(e.mouse.column) + "," +
                   std::to_string(e.mouse.row);
            continue;
        }
        bool extended = false;
        // The extended codes in the table fit the BIOS scan code plus 128 where the scan code is
        // below 128: Up is 72 and gives 200, F1 is 59 and gives 187. Higher scan codes stay as
        // they are, so F11 is 133. Two keys can therefore meet on one number: Ctrl+Del is 147, and
        // so is Alt+R, 19 + 128.
        const uint8_t code = key_code(e.key, &extended);
        out += std::to_string(code) + (extended ? "+" : "");
    }
    return out;
}

// Feeds the bytes at once, then lets the ESC delay pass.
std::string decode(const std::string& bytes) {
    key_decoder d;
    std::vector<term_event> events;
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1000, &events);
    // The time is exactly the deadline, so expiry has to include that millisecond; otherwise a
    // lone ESC would stay pending and give nothing instead of 27.
    key_decoder_expire(&d, 1000 + d.esc_delay_ms, &events);
    return describe(events);
}

struct decode_case {
    const char* what;
    // Some rows split their literals, as in "\x80" "a", because a hex escape takes in every hex
    // digit that follows it, and the letter a is one.
    std::string bytes;
    const char* keys;
};

class KeyDecoder : public ::testing::TestWithParam<decode_case> {};

TEST_P(KeyDecoder, GivesTheBiosKeyCodes) {
    // The generated tests are known by row number, so the description is printed to show which row
    // failed.
    EXPECT_EQ(decode(GetParam().bytes), GetParam().keys) << GetParam().what;
}

// "1;1;...;1", n groups.
std::string groups_of_one(int n) {
    // An n of 40 gives a 1 followed by ";1" 39 times. The table uses that for an answer with more
    // attributes than the decoder takes, while a dozen still pass.
    std::string s = "1";
    for (int i = 1; i < n; ++i) s += ";1";
    return s;
}

// Modifier parameters are 1 plus a bit set: Shift 1, Alt 2, Ctrl 4, Caps Lock 64, Num Lock 128. So
// 5 is Ctrl, 7 is Ctrl+Alt, and 197 is 1 + 4 + 64 + 128, which must act as Ctrl alone. After a
// colon comes the event type: 1 press, 2 repeat, 3 release. The letter a at the end of a row for
// broken input shows where decoding picks up again: 97 must come out, neither swallowed with the
// sequence nor preceded by its leftover bytes.
const decode_case k_cases[] = {
    // Plain keys.
    {"letters", "aZ", "97 90"},
    {"enter", "\r", "13"},
    {"ctrl+j is ctrl+enter", "\n", "10"},
    {"tab", "\t", "9"},
    {"backspace as DEL", "\x7f", "8"},
    {"backspace as ^H", "\b", "8"},
    {"ctrl+c arrives as a key", "\x03", "3"},
    {"ctrl+s arrives as a key", "\x13", "19"},
    // xterm CSI and SS3.
    {"arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", "200+ 208+ 203+ 205+"},
    {"home end csi", "\x1b[H\x1b[F", "199+ 207+"},
    {"home end ss3", "\x1bOH\x1bOF", "199+ 207+"},
    {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "187+ 188+ 189+ 190+"},
    {"f5-f12 vt220", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     "191+ 192+ 193+ 194+ 195+ 196+ 133+ 134+"},
    {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "210+ 211+ 201+ 209+"},
    {"home end vt220 and rxvt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "199+ 207+ 199+ 207+"},
    {"shift+f1 xterm", "\x1b[1;2P", "212+"},
    {"ctrl+f1 alt+f1", "\x1b[1;5P\x1b[1;3P", "222+ 232+"},
    {"shift+f10 ctrl+f10 alt+f10", "\x1b[21;2~\x1b[21;5~\x1b[21;3~", "221+ 231+ 241+"},
    {"ctrl arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5A", "243+ 244+ 141+"},
    {"ctrl home end pgup pgdn", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", "247+ 245+ 132+ 246+"},
    {"shift arrows are arrows", "\x1b[1;2A\x1b[1;2B", "200+ 208+"},
    {"shift+tab", "\x1b[Z", "143+"},
    {"old xterm ss3 modifiers", "\x1bO2P\x1bO5P", "212+ 222+"},
    // Linux console, rxvt.
    {"linux console f1-f5", "\x1b[[A\x1b[[B\x1b[[E", "187+ 188+ 191+"},
    {"rxvt shifted f3 and f10", "\x1b[25~\x1b[34~", "214+ 221+"},
    {"rxvt shift and ctrl forms", "\x1b[7$\x1b[7^\x1b[11^", "199+ 247+ 222+"},
    {"rxvt shift arrows", "\x1b[a\x1b[d", "200+ 203+"},
    {"rxvt ctrl arrows", "\x1bOd\x1bOc", "243+ 244+"},
    // Ctrl+Enter forms.
    {"ctrl+enter csi u", "\x1b[13;5u", "10"},
    {"ctrl+enter modifyOtherKeys", "\x1b[27;5;13~", "10"},
    {"shift+tab csi u", "\x1b[9;2u", "143+"},
    {"alt+x csi u", "\x1b[120;3u", "173+"},
    // Alt as ESC prefix.
    {"alt+x", "\x1bx", "173+"},
    {"alt+shift+x", "\x1bX", "173+"},
    {"alt letters of the suite", "\x1bl\x1b" "b\x1bm\x1br\x1bz\x1bv\x1bu\x1bs",
     "166+ 176+ 178+ 147+ 172+ 175+ 150+ 159+"},
    {"alt digits", "\x1b" "1\x1b" "8\x1b" "9\x1b" "0\x1b-\x1b=", "248+ 255+ 128+ 129+ 130+ 131+"},
    {"alt+enter alt+backspace", "\x1b\r\x1b\x7f", "156+ 142+"},
    {"alt+f1 via esc prefix", "\x1b\x1bOP", "232+"},
    {"alt+right via esc prefix", "\x1b\x1b[C", "157+"},
    {"lone esc after the delay", "\x1b", "27"},
    {"esc esc", "\x1b\x1b", "27 27"},
    {"esc then a key after an esc", "\x1b\x1bx", "27 173+"},
    // Collisions: these keys share a code with an Alt key and give nothing.
    {"ctrl+del is alt+r", "\x1b[3;5~", ""},
    {"ctrl+ins ctrl+down", "\x1b[2;5~\x1b[1;5B", ""},
    {"alt arrows", "\x1b[1;3A\x1b[1;3D\x1b[1;3F\x1b[1;3B", ""},
    {"esc three times", "\x1b\x1b\x1b", "27 27 27"},
    {"alt+tab", "\x1b\t", ""},
    {"alt with a character without alt key", "\x1b!", ""},
    // UTF-8.
    {"accented letters", "\xc3\xa9\xc3\x87", "130 128"},
    {"box drawing", "\xe2\x95\x94", "201"},
    {"no code page 437 character", "\xe2\x82\xac" "a", "97"},
    {"broken utf-8 is dropped", "\xc3(a", "40 97"},
    {"stray continuation byte", "\x80" "a", "97"},
    // Unknown or broken sequences are dropped whole.
    {"unknown csi", "\x1b[99~a", "97"},
    {"focus report", "\x1b[I\x1b[Oa", "97"},
    {"device attributes reply", "\x1b[?62;22ca", "attributes=0 97"},
    {"intermediates", "\x1b[1 qa", "97"},
    {"too many parameters", "\x1b[1;5;7Aa", "97"},
    {"broken by a control byte, which is a key", "\x1b[1;\ra", "13 97"},
    {"broken by a new sequence", "\x1b[1;\x1b[A", "200+"},
    {"over-long sequence", "\x1b[" + std::string(100, '1') + "~a", "97"},
    {"unfinished sequence at the delay", "\x1b[1;", ""},
    // Mouse reports (SGR, mode 1006).
    {"left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", "m0p@10,5 m0r@10,5"},
    {"right press, motion", "\x1b[<2;3;4M\x1b[<35;6;7M", "m2p@3,4 m3pv@6,7"},
    {"wheel is dropped", "\x1b[<64;3;4M", ""},
    {"mouse report with sub-parameters", "\x1b[<0:1;3;4Ma", "97"},
    // The answers to the questions asked at start.
    {"keyboard protocol flags", "\x1b[?0u\x1b[?31u", "flags=0 flags=31"},
    {"attributes with a locator", "\x1b[?64;1;2;29c", "attributes=1"},
    {"tmux's attributes", "\x1b[?1;2c", "attributes=0"},
    {"xterm's attributes, a dozen of them", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "attributes=0"},
    {"attributes past any terminal's", "\x1b[?" + groups_of_one(40) + "ca", "97"},
    {"keyboard flags without a number", "\x1b[?ua", "97"},
    {"keyboard flags with two numbers", "\x1b[?1;2ua", "97"},
    {"alt before an answer is no answer", "\x1b\x1b[?1u", ""},
    // The progressive keyboard protocol (CSI u) with flag 1.
    {"kp ctrl+enter shift+enter alt+enter", "\x1b[13;5u\x1b[13;2u\x1b[13;3u", "10 13 156+"},
    {"kp ctrl+tab", "\x1b[9;5u", "148+"},
    {"kp esc without the delay", "\x1b[27u" "a", "27 97"},
    {"kp alt+esc collides with alt+0", "\x1b[27;3u", ""},
    {"kp ctrl and alt letters", "\x1b[97;5u\x1b[120;3u\x1b[120;4u\x1b[99;5u", "1 173+ 173+ 3"},
    {"kp alt keys that collide as escape prefixes", "\x1b[91;3u\x1b[111;3u\x1b[79;4u", "154+ 152+ 152+"},
    {"kp ctrl+alt letter is the alt key", "\x1b[108;7u", "166+"},
    {"kp alt digits", "\x1b[49;3u\x1b[48;3u\x1b[61;3u", "248+ 129+ 131+"},
    {"kp ctrl+backspace", "\x1b[127;5u", "127"},
    {"kp lock bits are ignored", "\x1b[13;197u\x1b[97;69u", "10 1"},
    {"kp press and repeat count, release does not", "\x1b[97;5:1u\x1b[97;5:2u\x1b[97;5:3u", "1 1"},
    {"kp alternate keys are ignored", "\x1b[97:65;5u", "1"},
    {"kp text field", "\x1b[97;5;1u", "1"},
    {"kp function keys with event types", "\x1b[1;2:1P\x1b[1;2:3P\x1b[13;5:2~", "212+ 224+"},
    {"kp shift+f1..f4", "\x1b[1;2P\x1b[1;2Q\x1b[13;2~\x1b[1;2S", "212+ 213+ 214+ 215+"},
    {"kp arrows released are dropped", "\x1b[1;1:3A\x1b[1;5:1C", "244+"},
    {"kp private-use keys are dropped", "\x1b[57441;2u\x1b[57399u" "a", "97"},
    {"kp a character beyond code page 437", "\x1b[8364;5u" "a", "97"},
    // xterm's modifyOtherKeys (CSI 27 ; mods ; code ~).
    {"mok ctrl+enter shift+enter", "\x1b[27;5;13~\x1b[27;2;13~", "10 13"},
    {"mok ctrl+tab", "\x1b[27;5;9~", "148+"},
    {"mok shift+tab", "\x1b[27;2;9~", "143+"},
    {"mok ctrl and alt letters", "\x1b[27;5;97~\x1b[27;3;120~\x1b[27;7;108~", "1 173+ 166+"},
    {"mok alt bracket and alt O", "\x1b[27;3;91~\x1b[27;3;79~", "154+ 152+"},
    {"mok ctrl+bracket is esc", "\x1b[27;5;91~", "27"},
    {"mok alt+escape collides", "\x1b[27;3;27~", ""},
    {"mok accented letter with shift", "\x1b[27;2;233~", "130"},
    // Malformed extended reports are dropped whole, and what follows stays.
    {"kp without a code", "\x1b[;5ua", "97"},
    {"kp too many groups", "\x1b[97;5;1;1ua", "97"},
    {"kp too many values", "\x1b[97:1:2:3:4;5ua", "97"},
    {"kp code too long", "\x1b[1234567;5ua", "97"},
    {"kp a parameter byte out of place", "\x1b[9<;5ua", "97"},
    {"mok without a code", "\x1b[27;5~a", "97"},
    {"mok with an empty code", "\x1b[27;5;~a", "97"},
    {"mok without modifiers", "\x1b[27;;13~a", "97"},
    {"mok with four groups", "\x1b[27;5;13;1~a", "97"},
    {"mok with sub-values", "\x1b[27;5:1;13~a", "97"},
    {"kp cut by a control byte", "\x1b[13;\ra", "13 97"},
    {"kp cut by a new report", "\x1b[13;\x1b[9;5u", "148+"},
    {"mok cut at the delay", "\x1b[27;5;1", ""},
    {"kp cut at the delay", "\x1b[13;5", ""},
};

// Each row becomes its own test, numbered by position, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Table, KeyDecoder, ::testing::ValuesIn(k_cases));

TEST(KeyDecoderTiming, EscFollowedWithinTheDelayIsAlt) {
    key_decoder d;
    std::vector<term_event> events;
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("\x1b"), 1, 1000, &events);
    EXPECT_TRUE(events.empty());
    // The deadline counts from the time passed to feed, which tells a caller when expire is due.
    EXPECT_EQ(key_decoder_deadline(&d), 1000 + KEY_ESC_DELAY_MS);
    // This relies on KEY_ESC_DELAY_MS being above 10, as do the other tests that go on at 1010.
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("x"), 1, 1010, &events);
    EXPECT_EQ(describe(events), "173+");
}

TEST(KeyDecoderTiming, EscFollowedAfterTheDelayIsEscThenTheKey) {
    key_decoder d;
    std::vector<term_event> events;
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("\x1b"), 1, 1000, &events);
    key_decoder_expire(&d, 1010, &events);
    EXPECT_TRUE(events.empty()) << "the delay has not passed yet";
    // No expire is called after the deadline, so feed itself must notice that the pending ESC is
    // overdue and put out 27 before it reads x, which is then plain 120 and not Alt+x, 173.
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("x"), 1, 1000 + KEY_ESC_DELAY_MS + 5, &events);
    EXPECT_EQ(describe(events), "27 120");
    // -1 stands for no deadline: nothing is pending once the plain key is out.
    EXPECT_EQ(key_decoder_deadline(&d), -1);
}

TEST(KeyDecoderTiming, SequenceSplitAcrossReadsWithinTheDelay) {
    key_decoder d;
    std::vector<term_event> events;
    // The length counts bytes, with \x1b as one: ESC, [, 1 and ; make 4. The parameter read so far
    // must survive until 5D completes Ctrl+Left.
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("\x1b[1;"), 4, 1000, &events);
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("5D"), 2, 1005, &events);
    EXPECT_EQ(describe(events), "243+");
}

TEST(KeyDecoderTiming, UnfinishedSequenceIsDroppedNotHalfDecoded) {
    key_decoder d;
    std::vector<term_event> events;
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("\x1b[2"), 3, 1000, &events);
    // At 2000 the delay is over, so the open ESC [ 2 is thrown away before this byte is read. Its
    // own characters must not turn into typed keys, so just the a remains.
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("a"), 1, 2000, &events);
    EXPECT_EQ(describe(events), "97");
}

TEST(KeyDecoderTiming, ExtendedReportsSplitAcrossReads) {
    struct split {
        const char* what;
        std::string first, second;
        const char* keys;
    };
    // The cut right after ESC [ is the delicate one, as that pair alone becomes Alt+[ when the
    // delay ends.
    const split k_splits[] = {
        {"kp after the introducer", "\x1b[", "13;5u", "10"},
        {"kp inside the modifiers", "\x1b[13;", "5u", "10"},
        {"kp before the final", "\x1b[97;5:2", "u", "1"},
        {"mok inside the code", "\x1b[27;5;1", "3~", "10"},
        {"answer inside the attributes", "\x1b[?64;2", "9c", "attributes=1"},
    };
    for (const split& s : k_splits) {
        key_decoder d;
        std::vector<term_event> events;
        key_decoder_feed(&d, reinterpret_cast<const uint8_t*>(s.first.data()), s.first.size(), 1000, &events);
        EXPECT_TRUE(events.empty()) << s.what;
        key_decoder_feed(&d, reinterpret_cast<const uint8_t*>(s.second.data()), s.second.size(), 1010, &events);
        EXPECT_EQ(describe(events), s.keys) << s.what;
        EXPECT_EQ(key_decoder_deadline(&d), -1) << s.what;
    }
}

TEST(KeyDecoderTiming, ExtendedReportCutByTheDelayIsDroppedNotTyped) {
    key_decoder d;
    std::vector<term_event> events;
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("\x1b[13;5"), 6, 1000, &events);
    // One millisecond past the deadline, u starts afresh as the letter 117; joined to the bytes
    // before it, it would have been Ctrl+Enter, 10.
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>("u"), 1, 1000 + KEY_ESC_DELAY_MS + 1, &events);
    EXPECT_EQ(describe(events), "117") << "the rest is typed as it stands, the cut report is gone";
}

TEST(KeyDecoderTiming, AltBracketWhenNothingFollows) {
    // Alt+[ sends the same two bytes that open a CSI sequence. At the deadline the bare pair
    // counts as the key, 26 + 128 = 154, while a pair with parameters after it is dropped.
    EXPECT_EQ(decode("\x1b["), "154+");
}

TEST(KeyNames, ScriptNamesGiveTheDecoderKeys) {
    struct named {
        const char* name;
        const char* keys;
    };
    const named k_names[] = {
        {"F1", "187+"},         {"Shift-F1", "212+"},  {"Ctrl-F10", "231+"},   {"Alt-F1", "232+"},
        {"Enter", "13"},        {"Ctrl-Enter", "10"},  {"Shift-Tab", "143+"},  {"Alt-X", "173+"},
        {"Ctrl-PgUp", "132+"},  {"Ctrl-Home", "247+"}, {"Ctrl-A", "1"},        {"BkSp", "8"},
        {"Ctrl-Tab", "148+"},
        {"Esc", "27"},          {"Del", "211+"},       {"F12", "134+"},        {"Alt-0", "129+"},
    };
    for (const named& n : k_names) {
        bios_key key;
        ASSERT_TRUE(key_by_name(n.name, &key)) << n.name;
        // The kind is left at its default, which has to be one that describe prints as a key.
        term_event e;
        e.key = key;
        EXPECT_EQ(describe({e}), n.keys) << n.name;
    }
    bios_key key;
    // Names follow the decoder: a combination whose bytes give no event in the table must not be
    // obtainable by name either.
    EXPECT_FALSE(key_by_name("Ctrl-Del", &key)) << "collides with Alt+R";
    EXPECT_FALSE(key_by_name("Alt-Up", &key));
    EXPECT_FALSE(key_by_name("Alt-Esc", &key)) << "collides with Alt+0";
    EXPECT_FALSE(key_by_name("Hyper-X", &key));
    EXPECT_FALSE(key_by_name("F13", &key));
}

TEST(KeyModifiers, ShiftBitsFollowTheKey) {
    key_decoder d;
    std::vector<term_event> events;
    const std::string bytes = "\x1b[1;5D\x1b[1;2A\x1bx";
    key_decoder_feed(&d, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, &events);
    // Stops the test before the indexing below if an event is missing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key.shifts, BIOS_CTRL);
    // Shift+Up has the same code as Up, 200, so the code alone does not show Shift. The bits match
    // the parameter less 1: 2 gives 1 for Shift, and 5 gives 4 for Ctrl.
    EXPECT_EQ(events[1].key.shifts, BIOS_SHIFT);
    EXPECT_EQ(events[2].key.shifts, BIOS_ALT);
}

} // namespace
