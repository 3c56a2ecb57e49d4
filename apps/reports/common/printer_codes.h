// Printer control codes: the printer definition file QKPRINT.DEF maps a
// code letter to the bytes that switch an attribute on and the bytes that
// switch it off. Records of 104 bytes, no header, read to the end:
//   0-1    code letter: a length byte (0 or 1) and the letter
//   2-52   on sequence: a length byte (0 to 50) and up to 50 bytes
//   53-103 off sequence: the same
// A length byte larger than its field is held to the field; a record cut
// short at the end of the file is taken with the bytes there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr char RPT_PRINTER_FILE[] = "QKPRINT.DEF";
constexpr size_t RPT_CODE_RECORD = 104;
constexpr size_t RPT_CODE_SEQUENCE_MAX = 50;
enum : int {
    RPT_CODE_ON = 0,
    RPT_CODE_OFF = 1,
};

// One code as read: the letter (empty when the record has none) and both
// sequences, each with its trailing blanks cut.
struct rpt_code_node {
    std::string letter;
    std::string on;
    std::string off;
};

// The record's code (bytes: the record as read, size up to 104).
rpt_code_node rpt_decode_code_record(const uint8_t* bytes, size_t size);
// The 104 bytes of a record; false when the letter is longer than one
// character or a sequence longer than 50 bytes.
bool rpt_encode_code_record(const std::string& letter, const std::string& on,
                            const std::string& off, uint8_t* out);
// Every record of a file's bytes, in file order.
std::vector<rpt_code_node> rpt_decode_code_file(const std::vector<uint8_t>& bytes);

// The codes loaded for this run, in file order.
extern std::vector<rpt_code_node> rpt_codes;
// Reads QKPRINT.DEF from the current directory, else from the program's
// own directory, into rpt_codes; none found: no codes.
void rpt_load_printer_codes();
// The sequence of the letter (RPT_CODE_ON or RPT_CODE_OFF); empty when the
// device is the screen (CON) or a disk (DSK), or the letter is not
// defined. The first record of a letter wins.
std::string rpt_printer_code(int which, char letter);
// Sends the chosen sequence of each letter (blanks skipped) to the output.
void rpt_send_codes(const char* letters, int which);
// The report's opening and closing code letters, off sequences.
void rpt_send_opening_codes();
void rpt_send_closing_codes();
