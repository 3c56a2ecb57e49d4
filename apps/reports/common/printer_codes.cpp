/*
 * Decodes the printer definition file into a list of letters with their on and off sequences, and
 * writes the sequences of given letters to the output. Lookups read only rpt_codes, so nothing is
 * sent until rpt_load_printer_codes has filled it. Sequences leave through rpt_output, which keeps
 * them in order with the page text while a page gathers.
 */
#include "apps/reports/common/printer_codes.h"

#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/page_output.h"
#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"
#include "base/command_line.h"
#include "forms/output_device.h"
#include "platform/dos_file.h"

std::vector<rpt_code_node> rpt_codes;

namespace {

// Each offset is the one before plus a length byte and the field: 0 + 1 + 1 = 2, 2 + 1 + 50 = 53,
// and 53 + 1 + 50 = 104, the record size.
constexpr size_t LETTER_AT = 0;
constexpr size_t LETTER_MAX = 1;
constexpr size_t ON_AT = 2;
constexpr size_t OFF_AT = 53;

// The length-prefixed field at offset: its length byte held to the field
// and to the bytes there are.
std::string field_at(const uint8_t* bytes, size_t size, size_t at, size_t max) {
    // This test comes first because size - at - 1 is unsigned and would wrap. With 60 bytes and an
    // off length of 20 at 53, there is 6, so 6 bytes are returned.
    if (at >= size) return {};
    size_t length = bytes[at];
    if (length > max) length = max;
    const size_t there = size - at - 1;
    if (length > there) length = there;
    return std::string(reinterpret_cast<const char*>(bytes + at + 1), length);
}

void cut_trailing_blanks(std::string* text) {
    while (!text->empty() && text->back() == ' ') text->pop_back();
}

bool device_takes_codes() {
    return std::strstr(rpt_device, "CON") == nullptr && std::strstr(rpt_device, "DSK") == nullptr;
}

// False only when the open fails. An empty file gives true, so the loader then does not try the
// second directory.
bool read_file(const char* name, std::vector<uint8_t>* bytes) {
    int16_t handle = 0;
    if (dos_open(name, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) return false;
    uint8_t buffer[4096];
    for (;;) {
        uint32_t done = 0;
        if (dos_read(handle, buffer, sizeof buffer, &done) != DOS_OK || done == 0) break;
        bytes->insert(bytes->end(), buffer, buffer + done);
    }
    dos_close(handle);
    return true;
}

}  // namespace

rpt_code_node rpt_decode_code_record(const uint8_t* bytes, size_t size) {
    if (size > RPT_CODE_RECORD) size = RPT_CODE_RECORD;
    rpt_code_node node;
    node.letter = field_at(bytes, size, LETTER_AT, LETTER_MAX);
    // The letter ends at a NUL as a text would.
    node.letter = node.letter.substr(0, std::strlen(node.letter.c_str()));
    // The sequences are taken by length and may hold NUL bytes, unlike the letter.
    node.on = field_at(bytes, size, ON_AT, RPT_CODE_SEQUENCE_MAX);
    node.off = field_at(bytes, size, OFF_AT, RPT_CODE_SEQUENCE_MAX);
    cut_trailing_blanks(&node.letter);
    cut_trailing_blanks(&node.on);
    cut_trailing_blanks(&node.off);
    return node;
}

bool rpt_encode_code_record(const std::string& letter, const std::string& on,
                            const std::string& off, uint8_t* out) {
    if (letter.size() > LETTER_MAX || on.size() > RPT_CODE_SEQUENCE_MAX ||
        off.size() > RPT_CODE_SEQUENCE_MAX) {
        return false;
    }
    // Out must have room for RPT_CODE_RECORD bytes. It is untouched when a length is refused, and
    // the zero fill gives unused field bytes a fixed value.
    std::memset(out, 0, RPT_CODE_RECORD);
    auto put = [&](size_t at, const std::string& text) {
        out[at] = static_cast<uint8_t>(text.size());
        std::memcpy(out + at + 1, text.data(), text.size());
    };
    put(LETTER_AT, letter);
    put(ON_AT, on);
    put(OFF_AT, off);
    return true;
}

std::vector<rpt_code_node> rpt_decode_code_file(const std::vector<uint8_t>& bytes) {
    std::vector<rpt_code_node> codes;
    // The last step may be short: 250 bytes give records at 0, 104 and 208, the last with 42
    // bytes, so its off sequence is empty.
    for (size_t at = 0; at < bytes.size(); at += RPT_CODE_RECORD) {
        codes.push_back(rpt_decode_code_record(bytes.data() + at, bytes.size() - at));
    }
    return codes;
}

void rpt_load_printer_codes() {
    // Cleared before reading, so a failed load leaves no codes from an earlier one.
    rpt_codes.clear();
    std::vector<uint8_t> bytes;
    if (!read_file(RPT_PRINTER_FILE, &bytes)) {
        // The program's own directory: its path up to the last backslash.
        std::string own = arg_value(0);
        const size_t slash = own.find_last_of('\\');
        if (slash == std::string::npos) return;
        const std::string name = own.substr(0, slash + 1) + RPT_PRINTER_FILE;
        if (!read_file(name.c_str(), &bytes)) return;
    }
    rpt_codes = rpt_decode_code_file(bytes);
}

std::string rpt_printer_code(int which, char letter) {
    if (!device_takes_codes()) return {};
    for (const rpt_code_node& node : rpt_codes) {
        if (!node.letter.empty() && node.letter[0] == letter) {
            return which == RPT_CODE_OFF ? node.off : node.on;
        }
    }
    return {};
}

void rpt_send_codes(const char* letters, int which) {
    if (letters == nullptr || rpt_output_handle <= 0) return;
    for (const char* c = letters; *c != '\0'; ++c) {
        if (*c == ' ') continue;
        const std::string code = rpt_printer_code(which, *c);
        // An undefined letter gives an empty code, which rpt_output drops.
        rpt_output(code.data(), code.size(), false);
    }
}

void rpt_send_opening_codes() {
    if (rpt_report != nullptr) rpt_send_codes(rpt_report->opening_codes, RPT_CODE_OFF);
}

void rpt_send_closing_codes() {
    if (rpt_report != nullptr) rpt_send_codes(rpt_report->closing_codes, RPT_CODE_OFF);
}
