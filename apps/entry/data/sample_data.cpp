// kinrec-sample: makes KINREC's family-member file set (KINREC1.DAT and its
// index KINREC1.K1) in a directory, holding a few family members to try the
// program on. A directory that holds a KINREC1.DAT already is left as it is.
//
//   kinrec-sample DIRECTORY
//
// The records are laid out as KINREC keeps them: the status word, the
// birth date (six digits and a NUL) and the first name (twenty characters,
// blank-padded, and a NUL), keyed by the first name with its blanks.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "platform/dos_path.h"

namespace {

constexpr int RECORD_LENGTH = 32;
constexpr int BIRTH_DATE_AT = 4;
constexpr int BIRTH_DATE_PLACES = 6;
constexpr int FIRST_NAME_AT = BIRTH_DATE_AT + BIRTH_DATE_PLACES + 1;
constexpr int KEY_LENGTH = 20;

struct family_member {
    const char* first_name;
    const char* birth_date;  // the six digits as typed through "##/##/##"
};

// More than one screen's six rows, so that the list scrolls and pages.
constexpr family_member SAMPLE[] = {
    {"Margaret", "031478"}, {"Thomas", "110976"}, {"Emily", "052203"}, {"Daniel", "081705"},
    {"Sophie", "120108"},   {"Oliver", "070211"}, {"Lucy", "042814"},  {"Samuel", "093017"},
};

void make_record(const family_member& member, uint8_t* record, char* key) {
    std::memset(record, 0, RECORD_LENGTH);  // status word 0: a live record
    std::memcpy(record + BIRTH_DATE_AT, member.birth_date, BIRTH_DATE_PLACES);
    std::memset(record + FIRST_NAME_AT, ' ', KEY_LENGTH);
    std::memcpy(record + FIRST_NAME_AT, member.first_name, std::strlen(member.first_name));
    std::memcpy(key, record + FIRST_NAME_AT, KEY_LENGTH);
    key[KEY_LENGTH] = 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kinrec-sample DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    struct stat info;
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "kinrec-sample: %s is no directory\n", directory.c_str());
        return 1;
    }
    if (stat((directory + "/KINREC1.DAT").c_str(), &info) == 0) {
        std::printf("%s holds a family-member file already; left as it is\n", directory.c_str());
        return 0;
    }
    // The directory as drive D:, so that the engine's DOS names reach it;
    // no terminal: the tool reads no keys and shows nothing.
    dos_path_reset(("C=/;D=" + directory).c_str());
    setenv("QK_KEYS", "/dev/null", 1);
    eng_init();
    rec_file_block data{};
    idx_file_block index{};
    rec_make_file(&data, "D:\\KINREC1.DAT", RECORD_LENGTH);
    if (eng_ok == 0) {
        std::fprintf(stderr, "kinrec-sample: KINREC1.DAT cannot be made in %s\n", directory.c_str());
        return 1;
    }
    idx_make(&index, "D:\\KINREC1.K1", KEY_LENGTH, 0);
    if (eng_ok == 0) {
        rec_close_file(&data);
        std::fprintf(stderr, "kinrec-sample: KINREC1.K1 cannot be made in %s\n", directory.c_str());
        return 1;
    }
    for (const family_member& member : SAMPLE) {
        uint8_t record[RECORD_LENGTH];
        char key[KEY_LENGTH + 1];
        make_record(member, record, key);
        int32_t number = 0;
        rec_add(&data, &number, record);
        idx_add_key(&index, number, key);
        if (eng_ok == 0) std::fprintf(stderr, "kinrec-sample: %s was not added\n", member.first_name);
    }
    idx_close(&index);
    rec_close_file(&data);
    std::printf("%s: %zu family members\n", directory.c_str(), sizeof SAMPLE / sizeof SAMPLE[0]);
    return 0;
}
