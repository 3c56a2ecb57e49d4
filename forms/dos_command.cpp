/*
 * Builds the program name and command tail of an item and turns DOS error numbers into messages.
 * dos_compose_command makes the decisions and takes its prompt and interpreter as arguments, so
 * run_build_dos_command only has to supply ask_with_prompt and cmd_interpreter. The program string
 * is both input and output: it may come back as the interpreter or, for a blank DOS command,
 * empty. dos_report_error gets its text from dos_error_message, which looks the number up through
 * dos_error_text.
 */
#include "forms/dos_command.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"
#include "platform/command_interpreter.h"

const char DOS_TITLE_COMMAND[] = "Enter DOS Command";
const char DOS_TITLE_PARAMETERS[] = "Enter Command Line Parameters";

namespace {

struct dos_error_entry {
    int code;
    const char* text;
};

const dos_error_entry DOS_ERROR_TEXTS[] = {
    {1, "SWAP ERROR, NOT ENOUGH FREE DISK SPACE ??"},
    {2, "FILE NOT FOUND"},
    {3, "PATH NOT FOUND"},
    {5, "ACCESS DENIED"},
    {6, "INVALID HANDLE"},
    {8, "NOT ENOUGH MEMORY"},
    {10, "INVALID ENVIRONMENT"},
    {11, "INVALID FILE FORMAT"},
    {15, "INVALID DRIVE NUMBER"},
    {18, "NO MORE FILES"},
    {152, "DRIVE NOT READY"},
};
const char DOS_ERROR_UNKNOWN[] = "ERROR UNRECOGNIZED ??";
const char DOS_ERROR_PREFIX[] = "DOS Error No.";
const char DOS_COMMAND_SWITCH[] = "/C ";
const char DOS_BATCH_EXTENSION[] = ".BAT";

std::string without_trailing_blanks(std::string s) {
    // For an empty or all-blank text the search gives npos, and npos + 1 is 0, so the whole string
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

bool names_batch_file(const std::string& program) {
    std::string upper = program;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A match anywhere counts, so both run.bat and RUN.BAT.OLD are batch files here.
    return upper.find(DOS_BATCH_EXTENSION) != std::string::npos;
}

}  // namespace

std::string dos_compose_command(char type, std::string* program, const std::string& parameters,
                                dos_ask_fn ask, const std::string& interpreter) {
    std::string text = parameters;
    // DIR with /W gives DIR /W. With both parts empty only the joining blank is left, and trimming
    // it makes the text empty, which brings up the prompt.
    if (type == 'D') text = without_trailing_blanks(*program + " " + text);
    if (type == 'C' || (type == 'D' && text.empty())) {
        text = ask(type == 'D' ? DOS_TITLE_COMMAND : DOS_TITLE_PARAMETERS, text);
    }
    bool batch = names_batch_file(*program);
    // An ordinary program keeps its name, and its tail is the parameter text or the answer as it
    // stands.
    if (type != 'D' && !batch) return text;
    if (type == 'D' && text.find_first_not_of(' ') == std::string::npos) {
        program->clear();
        return text;
    }
    // A DOS command already starts with its program; anything else names the
    // batch file in front of its parameters.
    if (type != 'D') text = *program + " " + text;
    *program = interpreter;
    return DOS_COMMAND_SWITCH + text;
}

std::string dos_command_word(const std::string& value) {
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./:=,+@%", c) != nullptr;
    });
    if (plain) return value;
    std::string word = "'";
    for (char c : value) {
        // A quote closes the quoted part, adds an escaped quote and opens a new part, so it's
        // becomes 'it'\''s'.
        if (c == '\'') word += "'\\''";
        else word += c;
    }
    return word + "'";
}

const char* dos_error_text(int code) {
    for (const dos_error_entry& e : DOS_ERROR_TEXTS) {
        if (e.code == code) return e.text;
    }
    return DOS_ERROR_UNKNOWN;
}

std::string dos_error_message(int code) {
    std::string number = std::to_string(code);
    // Code 2 gives DOS Error No. 2 - FILE NOT FOUND; 152 has three digits and needs no padding.
    if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
    return std::string(DOS_ERROR_PREFIX) + number + " - " + dos_error_text(code);
}

namespace {

// The value prompt of the builder: a 'C' field of 78 characters of any kind,
// every answer accepted; the answer without the blanks that pad it to the
// field.
std::string ask_with_prompt(const char* title, const std::string& initial) {
    const std::string picture = std::to_string(DOS_COMMAND_INPUT_PLACES) + pic_chars.any;
    char result[2 * PIC_BUFFER] = {};  // Esc gives back the initial text, which may exceed the field
    msg_prompt_value(result, 'C', title, initial.c_str(), picture.c_str(), "", nullptr, nullptr);
    return without_trailing_blanks(result);
}

}  // namespace

void run_build_dos_command(std::string* tail, char type, std::string* program, const std::string& parameters) {
    // Stays a blank when no prompt is shown, so the key of an earlier edit is not mistaken for an
    // answer.
    fld_exit_key = ' ';
    *tail = dos_compose_command(type, program, parameters, ask_with_prompt, cmd_interpreter());
}

void dos_report_error(int16_t code, const void*) {
    if (code == 0) return;
    msg_alert(dos_error_message(code).c_str());
}
