/*
 * Keeps the operator data file and its name index in step. pw_set_names must come first, then
 * pw_open_files, which opens the pair, creates it when there is no data file, or rebuilds the
 * index from the data. Records pass through the shared pw_record: pw_read overwrites it, while
 * pw_write, pw_add and pw_build_key take their values from it, so a scan of the file loses
 * whatever it held. Engine calls report through eng_ok and eng_error, which have to be read before
 * the next call or eng_clear_error.
 */
#include "apps/operators/operator_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "forms/logon.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "utilrt/base/counted_string.h"
#include "utilrt/engine/data_file.h"
#include "utilrt/engine/index_file.h"

pwd_record pw_record{};
fld_descriptor pw_fields[PW_FIELD_COUNT];
fld_table pw_field_table;
pw_file_set pw_files;

// The descriptors point into pw_record itself, so they stay valid while records are read into it
// or assigned to it.
void pw_field_setup() {
    pw_fields[0] = {FLD_TYPE_CHARACTERS, 0, "8U", pw_record.operator_name, "OPERATOR"};
    pw_fields[1] = {FLD_TYPE_CHARACTERS, 0, "8B", pw_record.password, "PASSWORD"};
    pw_fields[2] = {FLD_TYPE_CHARACTERS, 0, "#", pw_record.security, "SECURITY"};
    pw_field_table = {PW_RECORD_LENGTH, PW_FIELD_COUNT, pw_fields};
}

void pw_clear_record() {
    pw_record.status = 0;
    std::memset(pw_record.operator_name, ' ', PWD_NAME_LENGTH);
    pw_record.operator_name[PWD_NAME_LENGTH] = '\0';
    std::memset(pw_record.password, ' ', SEC_PASSWORD_LENGTH);
    pw_record.password[SEC_PASSWORD_LENGTH] = '\0';
    pw_record.security[0] = ' ';
    pw_record.security[1] = '\0';
}

namespace {

ut::pstr counted(const std::string& text) { return ut::pstr(text); }

// Access denied counts as in use along with the share and lock errors, so pw_open_files neither
// creates nor rebuilds anything on it.
bool is_sharing_refusal(int16_t code) {
    return code == DOS_ESHARE || code == DOS_ELOCK || code == DOS_EACCESS;
}

// Any failure other than file or path not found counts as existing, so pw_open_files does not make
// a new file over one it merely could not open.
bool file_exists(const std::string& dos_name) {
    int16_t handle = -1;
    const uint16_t rc = dos_open(dos_name.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle);
    if (rc == DOS_OK) dos_close(handle);
    return rc != DOS_ENOFILE && rc != DOS_ENOPATH;
}

bool open_data() {
    ut::rec_open_file(&pw_files.data, counted(pw_files.data_name).bytes, PW_RECORD_LENGTH);
    pw_files.data_open = eng_ok != 0;
    return pw_files.data_open;
}

bool open_index() {
    ut::idx_open(&pw_files.index, counted(pw_files.index_name).bytes, PW_KEY_LENGTH, 0);
    pw_files.index_open = eng_ok != 0;
    if (pw_files.index_open) pwd_keep_private(pw_files.index_name.c_str());
    return pw_files.index_open;
}

void close_index() {
    if (pw_files.index_open) ut::idx_close(&pw_files.index);
    pw_files.index_open = false;
}

// An empty index, made private before any key is in it.
bool make_index() {
    // An index may be left from earlier or be absent; the result of the delete does not matter,
    // and its error is cleared before the new file is made.
    dos_delete(pw_files.index_name.c_str());
    eng_clear_error();
    ut::idx_make(&pw_files.index, counted(pw_files.index_name).bytes, PW_KEY_LENGTH, 0);
    if (!eng_ok) return false;
    pwd_keep_private(pw_files.index_name.c_str());
    ut::idx_close(&pw_files.index);
    return open_index();
}

bool make_data() {
    eng_clear_error();
    ut::rec_make_file(&pw_files.data, counted(pw_files.data_name).bytes, PW_RECORD_LENGTH);
    if (!eng_ok) return false;
    pwd_keep_private(pw_files.data_name.c_str());
    ut::rec_close_file(&pw_files.data);
    return open_data();
}

}  // namespace

// Blanks in the program name are dropped: "C:\DATA" with "QK_PASW " gives the stem
// "C:\DATA\QK_PASW". A path ending in a colon gets no backslash. False means that the index name
// does not fit the engine's name buffer or the program name is empty.
bool pw_set_names(const char* data_path, const char* program_name) {
    std::string stem = data_path;
    if (!stem.empty() && stem.back() != '\\' && stem.back() != ':') stem += '\\';
    for (const char* p = program_name; *p != '\0'; ++p) {
        if (*p != ' ') stem += *p;
    }
    pw_files.data_name = stem + PWD_FILE_EXTENSION;
    pw_files.index_name = stem + PWD_INDEX_EXTENSION;
    return pw_files.index_name.size() < size_t(ENG_FILE_NAME_BYTES) && program_name[0] != '\0';
}

pw_open_result pw_open_files(std::vector<pw_dropped>* dropped) {
    pw_field_setup();
    eng_exclusive_open_mode = PW_OPEN_MODE;
    eng_clear_error();
    if (!open_data()) {
        const int16_t code = eng_error;
        eng_clear_error();
        if (is_sharing_refusal(code)) return PW_OPEN_IN_USE;
        if (file_exists(pw_files.data_name)) return PW_OPEN_FAILED;
        // make_index also removes an index left without its data file, whose keys would point to
        // records that do not exist.
        if (!make_data() || !make_index()) {
            pw_close_files();
            return PW_OPEN_FAILED;
        }
        return PW_OPEN_OK;
    }
    pwd_keep_private(pw_files.data_name.c_str());
    if (!open_index()) {
        const int16_t code = eng_error;
        eng_clear_error();
        if (is_sharing_refusal(code)) {
            pw_close_files();
            return PW_OPEN_IN_USE;
        }
    }
    // Live records and keys should pair one to one: 12 records with 11 keys start a rebuild, as
    // does an index that did not open. The caller's dropped list must not be null, since the
    // rebuild's result is stored there.
    if (!pw_files.index_open || pw_index_key_count() != pw_live_record_count()) {
        bool ok = false;
        *dropped = pw_rebuild_index(&ok);
        if (!ok) {
            pw_close_files();
            return PW_OPEN_FAILED;
        }
    }
    return PW_OPEN_OK;
}

// The open flags let this run at any stage, after a half-finished opening or a second time, as
// from pw_fatal_hook.
void pw_close_files() {
    close_index();
    if (pw_files.data_open) ut::rec_close_file(&pw_files.data);
    pw_files.data_open = false;
}

void pw_fatal_hook() { pw_close_files(); }

void pw_flush() {
    if (pw_files.data_open) ut::rec_flush_file(&pw_files.data);
    if (pw_files.index_open) ut::idx_flush(&pw_files.index);
}

void pw_read(int32_t record) {
    uint8_t image[PW_RECORD_LENGTH] = {};
    ut::rec_get(&pw_files.data, record, image);
    sec_convert_record(image, &pw_record);
}

void pw_write(int32_t record) {
    uint8_t image[PW_RECORD_LENGTH];
    pwd_store_record(pw_record, image);
    ut::rec_put(&pw_files.data, record, image);
}

int32_t pw_add() {
    pw_record.status = 0;
    uint8_t image[PW_RECORD_LENGTH];
    pwd_store_record(pw_record, image);
    int32_t number = 0;
    ut::rec_add(&pw_files.data, &number, image);
    return number;
}

// The key is built from pw_record, which must still hold the given record. False means the engine
// refused the key, as it does for a name already in the index.
bool pw_add_key(int32_t record) {
    char text[PW_KEY_BUFFER];
    pw_build_key(text);
    uint8_t key[PW_KEY_BUFFER];
    pw_counted_key(text, key);
    ut::idx_add_key(&pw_files.index, record, key);
    const bool added = eng_ok != 0;
    eng_clear_error();
    return added;
}

// The data record goes in first because the key needs its number. If the key is refused, the
// record is deleted again, so none is left without a key. Returns 0 then, which is no operator's
// number, as those start at 1.
int32_t pw_add_operator(const char* name, const char* password, int level) {
    pw_record = pwd_make_record(name, password, level);
    const int32_t number = pw_add();
    if (!pw_add_key(number)) {
        ut::rec_delete(&pw_files.data, number);
        pw_flush();
        return 0;
    }
    pw_flush();
    return number;
}

// Builds the engine's counted form, a length byte, the text and a closing zero: "BOB" becomes 3,
// 'B', 'O', 'B', 0. Longer text is cut to leave room for the two extra bytes.
void pw_counted_key(const char* text, uint8_t key[PW_KEY_BUFFER]) {
    const size_t n = std::min(std::strlen(text), size_t(PW_KEY_BUFFER - 2));
    key[0] = uint8_t(n);
    std::memcpy(key + 1, text, n);
    key[n + 1] = 0;
}

void pw_build_key(char key[PW_KEY_BUFFER]) {
    std::memset(key, 0, PW_KEY_BUFFER);
    std::memcpy(key, pw_record.operator_name, PW_KEY_LENGTH);
}

// Walks the index until the engine reports no further key; that expected error is cleared and the
// position reset for the next reader. A closed index gives -1, which no record count can equal.
int32_t pw_index_key_count() {
    if (!pw_files.index_open) return -1;
    ut::idx_reset_position(&pw_files.index);
    int32_t count = 0;
    for (;;) {
        uint8_t key[PW_KEY_BUFFER] = {};
        int32_t record = 0;
        ut::idx_next_key(&pw_files.index, &record, key);
        if (!eng_ok) break;
        ++count;
    }
    eng_clear_error();
    ut::idx_reset_position(&pw_files.index);
    return count;
}

int32_t pw_live_record_count() {
    const int32_t records = ut::rec_file_length(&pw_files.data);
    int32_t live = 0;
    // Record 0 holds no operator, so a file length of 13 means records 1 to 12.
    for (int32_t r = 1; r < records; ++r) {
        pw_read(r);
        if (pw_record.status == 0) ++live;
    }
    pw_clear_record();
    return live;
}

std::vector<pw_dropped> pw_rebuild_index(bool* ok) {
    std::vector<pw_dropped> dropped;
    // The data file stays open (and so refused to any other station) while
    // only its index is made anew.
    close_index();
    *ok = pw_files.data_open && make_index();
    if (!*ok) return dropped;
    const int32_t records = ut::rec_file_length(&pw_files.data);
    for (int32_t r = 1; r < records; ++r) {
        pw_read(r);
        if (pw_record.status != 0) continue;
        char text[PW_KEY_BUFFER];
        pw_build_key(text);
        uint8_t key[PW_KEY_BUFFER];
        pw_counted_key(text, key);
        ut::idx_add_key(&pw_files.index, r, key);
        if (eng_ok) continue;
        // An earlier record has this name: the first one stays.
        eng_clear_error();
        // If records 2 and 5 share a name, 2 keeps the key and 5 is deleted, which makes the
        // counts agree at the next opening. pw_record still holds record 5 as read, so its name
        // can be reported below.
        ut::rec_delete(&pw_files.data, r);
        dropped.push_back({r, std::string(pw_record.operator_name, PWD_NAME_LENGTH)});
    }
    pw_clear_record();
    pw_flush();
    return dropped;
}

// Gives one line such as "SMITH (record 5), JONES (record 9)", with the padding blanks removed; an
// empty list gives empty text.
std::string pw_dropped_text(const std::vector<pw_dropped>& dropped) {
    std::string text;
    for (const pw_dropped& d : dropped) {
        std::string name = d.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!text.empty()) text += ", ";
        text += name + " (record " + std::to_string(d.record) + ")";
    }
    return text;
}
