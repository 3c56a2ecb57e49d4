// The printer definition file QKPRINT.DEF of the report programs: built
// from a plain source of one line per code letter, and dumped back.
//
//   printer-codes                 # first line: the kind
//   code "B" "\x1BE" "\x1BF"      # letter, on sequence, off sequence
//
// The record format is the report library's (apps/reports/common/
// printer_codes.h): 104 bytes a code, in source order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool qkf_build_printer(const std::string& source, std::vector<uint8_t>* out, std::string* error);
bool qkf_dump_printer(const std::vector<uint8_t>& bytes, std::string* out, std::string* error);
