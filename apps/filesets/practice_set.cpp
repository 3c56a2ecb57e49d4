/*
 * Turns short lists of names, types and pictures into the descriptors and key parts through which
 * the four files' records are reached. rpt_field_setup has to run first: set_up points each field
 * into its file's static buffer, then resolves the index fields to the same places. Lookups by
 * name, clearing and setting of text go through rpt_field_tables, while key texts come from the
 * resolved key parts without a name search. A key text therefore shows whatever record stands in
 * the file's buffer at the time of the call.
 */
#include "apps/filesets/practice_set.h"

#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "forms/pictures.h"

// --- Names, keys and indexes ---------------------------------------------------

const char rpt_file_names[RPT_FILE_COUNT + 1][RPT_INDEX_COUNT + 1][RPT_NAME_BYTES] = {
    {},
    {"PATIEN1.DAT", "PATIEN1.K1", "PATIEN1.K2", "PATIEN1.K3", "PATIEN1.K4"},
    {"PATIEN2.DAT", "PATIEN2.K1", "PATIEN2.K2", "PATIEN2.K3", "PATIEN2.K4"},
    {"KINREC1.DAT", "KINREC1.K1", "", "", ""},
    {"DR1.DAT", "DR1.K1", "", "", ""},
};

namespace {

// Fills column 0 and the unused indexes, so that a column equals its index number. The null first
// key field ends the key set-up at once and leaves an empty key text.
constexpr rpt_index_def NO_INDEX = {"", 0, 0, ' ', {nullptr}};

}  // namespace

// key_length has to match the places of the joined fields: the first index of PATIEN2 takes 32 of
// PATK1 and 8 of PAYMENT_DATE, together 40. At most two field names fit, since a null has to end
// the list within its three slots.
const rpt_index_def rpt_indexes[RPT_FILE_COUNT + 1][RPT_INDEX_COUNT + 1] = {
    {},
    {NO_INDEX,
     {"PATK1", 32, 0, 'C', {"PATK1", nullptr}},
     {"DOC_NAME", 30, 1, 'C', {"DOC_NAME", nullptr}},
     {"FIRST_NAME", 20, 1, 'C', {"FIRST_NAME", nullptr}},
     {"DR_SERVICE_DATE", 8, 1, 'C', {"DR_SERVICE_DATE", nullptr}}},
    {NO_INDEX,
     {"PATK1", 40, 0, 'C', {"PATK1", "PAYMENT_DATE", nullptr}},
     {"DOC_NAME", 30, 1, 'C', {"DOC_NAME", nullptr}},
     {"FIRST_NAME", 20, 1, 'C', {"FIRST_NAME", nullptr}},
     {"DR_SERVICE_DATE", 8, 1, 'C', {"DR_SERVICE_DATE", nullptr}}},
    {NO_INDEX, {"FIRST_NAME", 20, 0, 'C', {"FIRST_NAME", nullptr}}, NO_INDEX, NO_INDEX, NO_INDEX},
    {NO_INDEX, {"DOC_NAME", 30, 0, 'C', {"DOC_NAME", nullptr}}, NO_INDEX, NO_INDEX, NO_INDEX},
};

int rpt_record_lengths[RPT_FILE_COUNT + 1];

// --- Field tables --------------------------------------------------------------

namespace {

struct field_layout {
    const char* name;
    char type;
    const char* picture;
};

// Order and pictures fix the stored offsets, so changing the size of an entry moves every field
// behind it in records already on disk. The 31 fields take 359 bytes, which with the 4 status
// bytes give the 363 of RPT_PATIENT_LENGTH.
constexpr field_layout patient_layout[RPT_PATIENT_FIELDS] = {
    {"DOC_NAME", 'C', "30S"},
    {"DR_SERVICE_DATE", 'C', "##/##/####"},
    {"FIRST_NAME", 'C', "20S"},
    {"LAST_BILL_DATE", 'C', "##/##/####"},
    {"NOTES", 'M', "50*3"},
    {"PAID_PROV_AMT1", 'N', "######.##"},
    {"PAID_PROV_AMT2", 'N', "######.##"},
    {"PAID_PROV_AMT3", 'N', "######.##"},
    {"PAID_YOU_AMT1", 'N', "######.##"},
    {"PAID_YOU_AMT2", 'N', "######.##"},
    {"PAID_YOU_AMT3", 'N', "######.##"},
    {"PATIENT_ACCOUNT", 'C', "30S"},
    {"PATK1", 'C', "32S"},
    {"PROV_AMT_DUE", 'N', "######.##"},
    {"RECD_INS1_DATE", 'C', "##/##/####"},
    {"RECD_INS2_DATE", 'C', "##/##/####"},
    {"RECD_INS3_DATE", 'C', "##/##/####"},
    {"RECD_INS", 'N', "#"},
    {"REIMB_YOU", 'N', "######.##"},
    {"SUB_INS1_DATE", 'C', "##/##/####"},
    {"SUB_INS2_DATE", 'C', "##/##/####"},
    {"SUB_INS3_DATE", 'C', "##/##/####"},
    {"SUB_INS", 'N', "#"},
    {"SVC_AGE", 'N', "######"},
    {"SVC_CHG", 'N', "######.##"},
    {"SVC_DESC", 'C', "15S"},
    {"TOT_U_PAID", 'N', "######.##"},
    {"TOWARDS_DEDUCT1", 'N', "######.##"},
    {"TOWARDS_DEDUCT2", 'N', "######.##"},
    {"TOWARDS_DEDUCT3", 'N', "######.##"},
    {"YOU_AMT_DUE", 'N', "######.##"},
};

// The slashes of a date are not stored but the point of an amount is: PAYMENT_DATE takes 8 places
// and a NUL, PAYMENT_AMOUNT 9 and a NUL. The nine fields come to 151 bytes, 155 with the status
// word.
constexpr field_layout payment_layout[RPT_PAYMENT_FIELDS] = {
    {"CHECK_NUM", 'C', "######"},
    {"DOC_NAME", 'C', "30S"},
    {"DR_SERVICE_DATE", 'C', "##/##/####"},
    {"FIRST_NAME", 'C', "20S"},
    {"PATK1", 'C', "32S"},
    {"PAYMENT_AMOUNT", 'N', "######.##"},
    {"PAYMENT_DATE", 'C', "##/##/####"},
    {"PAYMENT_DESC", 'C', "20S"},
    {"PAYMENT_FULL_AMT", 'N', "######.##"},
};

constexpr field_layout family_layout[RPT_FAMILY_FIELDS] = {
    {"BIRTH_DATE", 'C', "##/##/##"},
    {"FIRST_NAME", 'C', "20S"},
};

constexpr field_layout doctor_layout[RPT_DOCTOR_FIELDS] = {
    {"DOC_NAME", 'C', "30S"},
    {"DR_ADDRESS1", 'C', "30S"},
    {"DR_ADDRESS2", 'C', "30S"},
    {"DR_ADDRESS3", 'C', "30S"},
    {"DR_CITY", 'C', "30S"},
    {"DR_PHONE", 'C', "############"},
    {"DR_STATE", 'C', "2U"},
    {"DR_ZIP", 'C', "#####-####"},
};

uint8_t patient_record[RPT_PATIENT_LENGTH];
uint8_t payment_record[RPT_PAYMENT_LENGTH];
uint8_t family_record[RPT_FAMILY_LENGTH];
uint8_t doctor_record[RPT_DOCTOR_LENGTH];

fld_descriptor patient_fields[RPT_PATIENT_FIELDS];
fld_descriptor payment_fields[RPT_PAYMENT_FIELDS];
fld_descriptor family_fields[RPT_FAMILY_FIELDS];
fld_descriptor doctor_fields[RPT_DOCTOR_FIELDS];

constexpr int STATUS_BYTES = 4;
constexpr int MEMO_BYTES = 4;

// Bytes a field takes in the record.
int field_bytes(const fld_descriptor& field) {
    // A memo's size in the record does not depend on its picture, so it is answered before the
    // picture is measured.
    if (field.type == FLD_TYPE_MEMO) return MEMO_BYTES;
    char expanded[PIC_BUFFER];
    pic_expand(expanded, field.picture);
    return pic_input_positions(expanded, field.type) + 1;
}

// Lays the fields out one after the other behind the status word. A
// layout that does not end at the record's length is a fault of this
// table, never of a file: the table stays unusable (no fields).
// Per file and index the key's fields as set up: where each stands in the
// record buffer and its characters (a key text is made for every record a
// recovery run or the checker reads).
struct key_part {
    const char* value = nullptr;
    size_t width = 0;
};
key_part key_parts[RPT_FILE_COUNT + 1][RPT_INDEX_COUNT + 1][3];

void set_up_key_parts(int file, const fld_descriptor* fields, int count) {
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        int k = 0;
        for (const char* const* name = rpt_indexes[file][i].key_fields; *name != nullptr && k < 3; ++name) {
            // A name that matches no field, or any name when count is 0, leaves the part null, and
            // rpt_key_text then skips it.
            key_parts[file][i][k] = {};
            for (int n = 0; n < count; ++n) {
                if (std::strcmp(fields[n].name, *name) != 0 || fields[n].value == nullptr) continue;
                key_parts[file][i][k] = {fields[n].value, static_cast<size_t>(field_bytes(fields[n]) - 1)};
            }
            ++k;
        }
        for (; k < 3; ++k) key_parts[file][i][k] = {};
    }
}

// Traced for KINREC1: BIRTH_DATE starts at 4 and takes 7 bytes, FIRST_NAME starts at 11 and takes
// 21, which ends at 32, the record length.
void set_up(int file, const field_layout* layout, int count, fld_descriptor* fields,
            uint8_t* record, int length) {
    int offset = STATUS_BYTES;
    bool fits = true;
    for (int n = 0; n < count; ++n) {
        fields[n] = {layout[n].type, 0, layout[n].picture, nullptr, layout[n].name};
        const int bytes = field_bytes(fields[n]);
        // Once one field runs past the record, fits stays false and no later field gets a pointer,
        // even a short one, so no value points beyond the buffer.
        fits = fits && offset + bytes <= length;
        if (fits) fields[n].value = reinterpret_cast<char*>(record + offset);
        offset += bytes;
    }
    // Ending short counts as a mismatch too. With a field count of 0, lookups by name return null
    // and the key parts stay empty.
    const bool whole = fits && offset == length;
    rpt_field_tables[file] = {static_cast<uint16_t>(length), static_cast<uint16_t>(whole ? count : 0),
                              fields};
    rpt_record_lengths[file] = length;
    set_up_key_parts(file, fields, whole ? count : 0);
}

}  // namespace

int rpt_field_bytes(const fld_descriptor& field) { return field_bytes(field); }

namespace {

const fld_descriptor* find_field(int file, const char* name) {
    if (file < 1 || file > RPT_FILE_COUNT || name == nullptr) return nullptr;
    const fld_table& table = rpt_field_tables[file];
    for (int n = 0; n < table.field_count; ++n) {
        if (std::strcmp(table.fields[n].name, name) == 0) return &table.fields[n];
    }
    return nullptr;
}

}  // namespace

fld_table rpt_field_tables[RPT_FILE_COUNT + 1];
uint8_t* const rpt_records[RPT_FILE_COUNT + 1] = {nullptr, patient_record, payment_record, family_record,
                                                  doctor_record};

void app_field_setup_patient() {
    set_up(RPT_PATIENT, patient_layout, RPT_PATIENT_FIELDS, patient_fields, patient_record,
           RPT_PATIENT_LENGTH);
}

void app_field_setup_payment() {
    set_up(RPT_PAYMENT, payment_layout, RPT_PAYMENT_FIELDS, payment_fields, payment_record,
           RPT_PAYMENT_LENGTH);
}

void app_field_setup_kinrec() {
    set_up(RPT_FAMILY, family_layout, RPT_FAMILY_FIELDS, family_fields, family_record,
           RPT_FAMILY_LENGTH);
}

void app_field_setup_doctor() {
    set_up(RPT_DOCTOR, doctor_layout, RPT_DOCTOR_FIELDS, doctor_fields, doctor_record,
           RPT_DOCTOR_LENGTH);
}

void rpt_field_setup() {
    app_field_setup_patient();
    app_field_setup_payment();
    app_field_setup_kinrec();
    app_field_setup_doctor();
}

// The distance is taken from the start of the buffer and so includes the status word: FIRST_NAME
// of the family file gives 11, not 7.
int rpt_field_offset(int file, const char* name) {
    const fld_descriptor* field = find_field(file, name);
    if (field == nullptr) return -1;
    return static_cast<int>(reinterpret_cast<uint8_t*>(field->value) - rpt_records[file]);
}

char* rpt_field_in(int file, const char* name, uint8_t* record) {
    int offset = rpt_field_offset(file, name);
    if (offset < 0 || record == nullptr) return nullptr;
    return reinterpret_cast<char*>(record + offset);
}

char* rpt_field_value(int file, const char* name) {
    const fld_descriptor* field = find_field(file, name);
    return field == nullptr ? nullptr : field->value;
}

bool rpt_set_field_text(int file, const char* name, const char* text) {
    const fld_descriptor* field = find_field(file, name);
    if (field == nullptr || field->type == FLD_TYPE_MEMO) return false;
    const size_t width = static_cast<size_t>(field_bytes(*field) - 1);
    const size_t length = std::min(std::strlen(text), width);
    // Numbers stand at the right end: "12.50" in a field of 9 places starts at offset 4, behind
    // four blanks. Text that fills or overruns the width starts at 0 and keeps its first
    // characters, for numbers too.
    const size_t start = field->type == FLD_TYPE_NUMBER ? width - length : 0;
    // The whole field is blanked before the copy, so text must not point into this same field.
    std::memset(field->value, ' ', width);
    std::memcpy(field->value + start, text, length);
    field->value[width] = '\0';
    return true;
}

// Works through the value pointers, so it changes the fields only and leaves the record's status
// word as it was.
void rpt_clear_fields(const fld_table* table) {
    for (int n = 0; n < table->field_count; ++n) {
        const fld_descriptor& field = table->fields[n];
        if (field.type == FLD_TYPE_MEMO) {
            // Blanks would read as a block number here; zero stands for no text.
            std::memset(field.value, 0, MEMO_BYTES);
            continue;
        }
        char expanded[PIC_BUFFER];
        pic_expand(expanded, field.picture);
        const size_t places = pic_input_positions(expanded, field.type);
        if (field.type == FLD_TYPE_NUMBER) {
            char zero[PIC_BUFFER];
            str_format_real(zero, 0.0, static_cast<int>(pic_length(expanded)), pic_decimals(expanded));
            // The formatted zero never outgrows the field's places.
            zero[places] = '\0';
            std::memcpy(field.value, zero, places + 1);
        } else {
            std::memset(field.value, ' ', places);
            field.value[places] = '\0';
        }
    }
}

void rpt_clear_record(int file) {
    if (file < 1 || file > RPT_FILE_COUNT) return;
    rpt_clear_fields(&rpt_field_tables[file]);
}

// --- Key texts -----------------------------------------------------------------

char* rpt_key_text(char* key, int file, int index) {
    key[0] = '\0';
    if (file < 1 || file > RPT_FILE_COUNT || index < 1 || index > RPT_INDEX_COUNT) return key;
    size_t length = 0;
    // Parts are joined without a separator. A NUL inside the first part shortens it and moves the
    // next one forward, so fixed columns need blank-padded fields, as rpt_set_field_text leaves
    // them.
    for (const key_part& part : key_parts[file][index]) {
        if (part.value == nullptr) continue;
        // A record from the file may lack the NUL: its text ends with the field.
        size_t n = strnlen(part.value, part.width);
        // Keeps the key to 255 characters and its NUL: with 250 already used, a part of 20 is cut
        // to 5.
        if (length + n >= size_t(RPT_KEY_BUFFER)) n = RPT_KEY_BUFFER - 1 - length;
        std::memcpy(key + length, part.value, n);
        length += n;
    }
    key[length] = '\0';
    return key;
}

void rpt_key_post(char* key, int16_t file, int16_t index, char* key_text) {
    (void)file;
    (void)index;
    // Both pointers may name the same buffer or overlapping ones, which memmove allows. key needs
    // room for the text and its NUL.
    if (key != key_text) std::memmove(key, key_text, std::strlen(key_text) + 1);
}

char* rpt_index_key_text(char* key, int file, int index) {
    char text[RPT_KEY_BUFFER];
    rpt_key_text(text, file, index);
    rpt_key_post(key, static_cast<int16_t>(file), static_cast<int16_t>(index), text);
    return key;
}
