/*
 * Turns a source of printer codes into fixed-size records and back. Building splits the text with
 * src_split, checks the kind on the first line, then checks and appends one record per code line,
 * stopping at the first error. Dumping decodes the records and quotes their bytes in the form
 * src_split reads.
 */
#include "tools/qkfile/printer_source.h"

#include "apps/reports/common/printer_codes.h"
#include "tools/qkfile/source_text.h"

namespace {

const char KIND_LINE[] = "printer-codes";

bool fail(int line, const std::string& message, std::string* error) {
    *error = std::to_string(line) + ": " + message;
    return false;
}

}  // namespace

bool qkf_build_printer(const std::string& source, std::vector<uint8_t>* out, std::string* error) {
    std::vector<src_line> lines;
    if (!src_split(source, &lines, error)) return false;
    if (lines.empty()) return fail(1, "the source is empty", error);
    if (lines[0].tokens.size() != 1 || lines[0].tokens[0].text != KIND_LINE)
        return fail(lines[0].number, "a printer source starts with the line: printer-codes", error);
    // Cleared only once the kind is right. A later error leaves the records made so far in *out,
    // so its contents count only on true.
    out->clear();
    std::vector<std::string> letters;
    for (size_t i = 1; i < lines.size(); ++i) {
        const src_line& line = lines[i];
        const std::vector<src_token>& t = line.tokens;
        // The count is tested first because the tests after it index up to t[3].
        if (t.size() != 4 || t[0].quoted || t[0].text != "code" || !t[1].quoted || !t[2].quoted ||
            !t[3].quoted) {
            return fail(line.number, "the form is: code \"LETTER\" \"ON\" \"OFF\"", error);
        }
        // The size counts code page 437 bytes, so "é" is one character here although it takes two
        // bytes in the source.
        if (t[1].text.size() != 1 || t[1].text == " ")
            return fail(line.number, "a code is one character, not a blank", error);
        for (const std::string& seen : letters) {
            if (seen == t[1].text)
                return fail(line.number, "code \"" + t[1].text + "\" is defined twice (the first would win)", error);
        }
        letters.push_back(t[1].text);
        for (int s = 2; s <= 3; ++s) {
            if (t[size_t(s)].text.size() > RPT_CODE_SEQUENCE_MAX)
                return fail(line.number, "a sequence holds at most 50 bytes", error);
            // An empty sequence is accepted; back() must not be called on it.
            if (!t[size_t(s)].text.empty() && t[size_t(s)].text.back() == ' ')
                return fail(line.number, "a sequence may not end in a blank (the reports cut it)", error);
        }
        uint8_t record[RPT_CODE_RECORD];
        rpt_encode_code_record(t[1].text, t[2].text, t[3].text, record);
        out->insert(out->end(), record, record + RPT_CODE_RECORD);
    }
    return true;
}

bool qkf_dump_printer(const std::vector<uint8_t>& bytes, std::string* out, std::string* error) {
    (void)error;
    *out = std::string(KIND_LINE) + "\n";
    for (const rpt_code_node& code : rpt_decode_code_file(bytes)) {
        *out += "code " + src_quote(code.letter) + " " + src_quote(code.on) + " " +
                src_quote(code.off) + "\n";
    }
    return true;
}
