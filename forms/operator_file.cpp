#include "forms/operator_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace {

constexpr size_t NAME_OFFSET = 4;
constexpr size_t PASSWORD_OFFSET = 13;
constexpr size_t SECURITY_OFFSET = 22;

uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// An upper-cased copy of text padded with blanks (or cut) to n characters.
void padded_upper(char* out, const char* text, size_t n) {
    size_t i = 0;
    for (; i < n && text != nullptr && text[i] != '\0'; ++i)
        out[i] = static_cast<char>(upper(static_cast<uint8_t>(text[i])));
    for (; i < n; ++i) out[i] = ' ';
    out[n] = '\0';
}

}  // namespace

void sec_convert_record(const uint8_t image[PWD_RECORD_SIZE], pwd_record* record) {
    record->status = static_cast<int32_t>(static_cast<uint32_t>(image[0]) | static_cast<uint32_t>(image[1]) << 8 |
                                          static_cast<uint32_t>(image[2]) << 16 |
                                          static_cast<uint32_t>(image[3]) << 24);
    const size_t skip = static_cast<int8_t>(image[NAME_OFFSET]) < 32 ? 1 : 0;
    std::memcpy(record->operator_name, image + NAME_OFFSET + skip, PWD_NAME_LENGTH);
    record->operator_name[PWD_NAME_LENGTH] = '\0';
    std::memcpy(record->password, image + PASSWORD_OFFSET + skip, SEC_PASSWORD_LENGTH);
    record->password[SEC_PASSWORD_LENGTH] = '\0';
    record->security[0] = static_cast<char>(image[SECURITY_OFFSET + skip]);
    record->security[1] = '\0';
}

void pwd_store_record(const pwd_record& record, uint8_t image[PWD_RECORD_SIZE]) {
    const auto status = static_cast<uint32_t>(record.status);
    for (int b = 0; b < 4; ++b) image[b] = static_cast<uint8_t>(status >> (8 * b));
    image[NAME_OFFSET] = PWD_NAME_LENGTH;
    std::memcpy(image + NAME_OFFSET + 1, record.operator_name, PWD_NAME_LENGTH);
    image[PASSWORD_OFFSET] = SEC_PASSWORD_LENGTH;
    std::memcpy(image + PASSWORD_OFFSET + 1, record.password, SEC_PASSWORD_LENGTH);
    image[SECURITY_OFFSET] = 1;
    image[SECURITY_OFFSET + 1] = static_cast<uint8_t>(record.security[0]);
}

int pwd_level(const pwd_record& record) {
    const char c = record.security[0];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

pwd_record pwd_make_record(const char* name, const char* password, int level) {
    pwd_record record{};
    record.status = 0;
    padded_upper(record.operator_name, name, PWD_NAME_LENGTH);
    char plain[SEC_PASSWORD_LENGTH + 1];
    padded_upper(plain, password, SEC_PASSWORD_LENGTH);
    if (level < 0) level = 0;
    if (level > SEC_TOP_LEVEL) level = SEC_TOP_LEVEL;
    sec_scramble(record.password, SEC_SCRAMBLE, plain, static_cast<uint8_t>(level));
    record.password[SEC_PASSWORD_LENGTH] = '\0';
    record.security[0] = static_cast<char>('0' + level);
    record.security[1] = '\0';
    return record;
}

std::string pwd_file_name(const char* program_directory, const char* program_name) {
    std::string name;
    for (const char* part : {program_directory, program_name, PWD_FILE_EXTENSION}) {
        for (const char* p = part; p != nullptr && *p != '\0'; ++p)
            if (*p != ' ') name += *p;
    }
    return name;
}

uint16_t pwd_keep_private(const char* path) {
    std::string linux_path;
    const uint16_t rc = dos_path_to_linux(path, &linux_path);
    if (rc != DOS_OK) return rc;
    if (chmod(linux_path.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) != 0) return dos_error_from_errno(errno);
    return DOS_OK;
}
