#include "apps/reports/common/file_set.h"

#include <cstring>

#include "apps/reports/common/sort_index.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/engine_state.h"
#include "forms/field_editor.h"
#include "forms/pictures.h"
#include "forms/record_list.h"
#include "forms/startup.h"
#include "platform/dos_file.h"

// --- Names, keys and indexes ---------------------------------------------------

const char rpt_file_names[RPT_FILE_COUNT + 1][RPT_INDEX_COUNT + 1][RPT_NAME_BYTES] = {
    {},
    {"PATIEN1.DAT", "PATIEN1.K1", "PATIEN1.K2", "PATIEN1.K3", "PATIEN1.K4"},
    {"PATIEN2.DAT", "PATIEN2.K1", "PATIEN2.K2", "PATIEN2.K3", "PATIEN2.K4"},
    {"KINREC1.DAT", "KINREC1.K1", "", "", ""},
    {"DR1.DAT", "DR1.K1", "", "", ""},
};

namespace {

constexpr rpt_index_def NO_INDEX = {"", 0, 0, ' ', {nullptr}};

}  // namespace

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
    if (field.type == FLD_TYPE_MEMO) return MEMO_BYTES;
    char expanded[PIC_BUFFER];
    pic_expand(expanded, field.picture);
    return pic_input_positions(expanded, field.type) + 1;
}

// Lays the fields out one after the other behind the status word. A
// layout that does not end at the record's length is a fault of this
// table, never of a file: the table stays unusable (no fields).
void set_up(int file, const field_layout* layout, int count, fld_descriptor* fields,
            uint8_t* record, int length) {
    int offset = STATUS_BYTES;
    bool fits = true;
    for (int n = 0; n < count; ++n) {
        fields[n] = {layout[n].type, 0, layout[n].picture, nullptr, layout[n].name};
        const int bytes = field_bytes(fields[n]);
        fits = fits && offset + bytes <= length;
        if (fits) fields[n].value = reinterpret_cast<char*>(record + offset);
        offset += bytes;
    }
    const bool whole = fits && offset == length;
    rpt_field_tables[file] = {static_cast<uint16_t>(length), static_cast<uint16_t>(whole ? count : 0),
                              fields};
    rpt_record_lengths[file] = length;
    rpt_files[file].record = record;
    rpt_files[file].lookahead.assign(static_cast<size_t>(length), 0);
    rpt_files[file].spare.assign(static_cast<size_t>(length), 0);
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

int rpt_field_offset(int file, const char* name) {
    const fld_descriptor* field = find_field(file, name);
    if (field == nullptr) return -1;
    return static_cast<int>(reinterpret_cast<uint8_t*>(field->value) - rpt_files[file].record);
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

void rpt_clear_fields(const fld_table* table) {
    for (int n = 0; n < table->field_count; ++n) {
        const fld_descriptor& field = table->fields[n];
        if (field.type == FLD_TYPE_MEMO) {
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

// --- Per-file state ------------------------------------------------------------

rpt_file_state rpt_files[RPT_FILE_COUNT + 1];
int32_t rpt_current[RPT_FILE_COUNT + 1];
bool rpt_all_open = false;
int16_t rpt_output_handle = 0;

namespace {

char data_path[CFG_DATA_PATH_MAX + 2];

void take_data_path() {
    str_remove_blanks(data_path, cfg_data_path);
    size_t n = std::strlen(data_path);
    if (n > 0 && data_path[n - 1] != '\\') {
        data_path[n] = '\\';
        data_path[n + 1] = '\0';
    }
}

// The file's full name; false when it would not fit a control block (a
// name cut short would name another file).
bool path_of(char* out, const char* name) {
    size_t a = std::strlen(data_path), b = std::strlen(name);
    if (a + b + 1 > size_t(ENG_FILE_NAME_BYTES)) return false;
    std::memcpy(out, data_path, a);
    std::memcpy(out + a, name, b + 1);
    return true;
}

bool open_file(int file) {
    rpt_file_state& state = rpt_files[file];
    char name[ENG_FILE_NAME_BYTES];
    if (!path_of(name, rpt_file_names[file][0])) return false;
    state.data = std::make_unique<rec_file_block>();
    rec_open_file(state.data.get(), name, rpt_record_lengths[file]);
    if (!eng_ok) return false;
    state.data_open = true;
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        const rpt_index_def& index_def = rpt_indexes[file][i];
        if (index_def.key_length == 0) continue;
        if (!path_of(name, rpt_file_names[file][i])) return false;
        state.index[i] = std::make_unique<idx_file_block>();
        idx_open(state.index[i].get(), name, index_def.key_length, index_def.duplicates);
        if (!eng_ok) return false;
        state.index_open[i] = true;
    }
    return true;
}

}  // namespace

void rpt_open_files() {
    rpt_field_setup();
    take_data_path();
    rpt_all_open = true;
    for (int f = 1; f <= RPT_FILE_COUNT && rpt_all_open; ++f) rpt_all_open = open_file(f);
    if (rpt_all_open) {
        rpt_make_sort_index();
    }
    if (!rpt_all_open) {
        // What failed was an open, not a fault of a file in use: the
        // latch must not stop the closes that follow.
        if (eng_error_latched == 0) eng_clear_error();
        rpt_close_files();
        rpt_all_open = false;
    }
}

void rpt_close_files() {
    if (rpt_output_handle > 0) {
        dos_close(rpt_output_handle);
        rpt_output_handle = 0;
    }
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        rpt_file_state& state = rpt_files[f];
        if (state.data_open) rec_close_file(state.data.get());
        state.data_open = false;
        state.data.reset();
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            if (state.index_open[i]) idx_close(state.index[i].get());
            state.index_open[i] = false;
            state.index[i].reset();
        }
    }
    rpt_drop_sort_index();
    rpt_all_open = false;
}

idx_file_block* rpt_index_block(int file, int index) {
    if (file < 1 || file > RPT_FILE_COUNT || index < 1 || index > RPT_INDEX_COUNT) return nullptr;
    return rpt_files[file].index_open[index] ? rpt_files[file].index[index].get() : nullptr;
}

// --- Key texts -----------------------------------------------------------------

char* rpt_key_text(char* key, int file, int index) {
    key[0] = '\0';
    if (file < 1 || file > RPT_FILE_COUNT || index < 1 || index > RPT_INDEX_COUNT) return key;
    size_t length = 0;
    for (const char* const* name = rpt_indexes[file][index].key_fields; *name != nullptr; ++name) {
        const fld_descriptor* field = find_field(file, *name);
        if (field == nullptr) continue;
        // A record from the file may lack the NUL: its text ends with the field.
        size_t n = strnlen(field->value, static_cast<size_t>(field_bytes(*field) - 1));
        if (length + n >= size_t(RPT_KEY_BUFFER)) n = RPT_KEY_BUFFER - 1 - length;
        std::memcpy(key + length, field->value, n);
        length += n;
    }
    key[length] = '\0';
    return key;
}

void rpt_key_post(char* key, int16_t file, int16_t index, char* key_text) {
    (void)file;
    (void)index;
    if (key != key_text) std::memmove(key, key_text, std::strlen(key_text) + 1);
}

char* rpt_index_key_text(char* key, int file, int index) {
    char text[RPT_KEY_BUFFER];
    rpt_key_text(text, file, index);
    rpt_key_post(key, static_cast<int16_t>(file), static_cast<int16_t>(index), text);
    return key;
}

// --- Reading and the record list -----------------------------------------------

void rpt_read_at_position(int16_t file) {
    if (file < 1 || file > RPT_FILE_COUNT || !rpt_files[file].data_open) return;
    rpt_files[file].read = true;
    rec_get(rpt_files[file].data.get(), rpt_current[file], rpt_files[file].record);
}

void rpt_list_line(char* line, char kind, int16_t file, int16_t index) {
    line[0] = '\0';
    if (file >= 1 && file <= RPT_FILE_COUNT) {
        if (kind == BRW_HEADING) {
            if (index >= 1 && index <= RPT_INDEX_COUNT) {
                std::strcpy(line, RPT_TEXT_SEQUENCE);
                std::strcat(line, rpt_indexes[file][index].key_name);
            }
        } else {
            brw_format_line(line, &rpt_field_tables[file]);
        }
    }
    size_t n = std::strlen(line);
    std::memset(line + n, ' ', RPT_LINE_BUFFER - 1 - n);
    line[RPT_LINE_BUFFER - 1] = '\0';
}

void rpt_install_list_hooks() {
    brw_key_hook = rpt_key_post;
    brw_read_hook = rpt_read_at_position;
    brw_line_hook = rpt_list_line;
    brw_record_numbers = rpt_current;
}

void rpt_find_linked(int file, int index, const char* key) {
    idx_file_block* block = rpt_index_block(file, index);
    if (block == nullptr) {
        eng_ok = 0;
        return;
    }
    char text[RPT_KEY_BUFFER];
    std::strncpy(text, key, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    int32_t record = 0;
    idx_find_key(block, &record, text);
    if (eng_ok) {
        rpt_current[file] = record;
        rpt_read_at_position(static_cast<int16_t>(file));
        eng_ok = 1;
    } else {
        rpt_clear_record(file);
    }
}

void rpt_pick_linked(char* result, int file, int index, char* text) {
    idx_file_block* block = rpt_index_block(file, index);
    if (block != nullptr) {
        const uint8_t found = eng_ok;
        char key[RPT_KEY_BUFFER] = {};
        int32_t record = 0;
        idx_reset_position(block);
        idx_next_key(block, &record, key);
        if (eng_ok) {
            rpt_current[file] = record;
            static const uint8_t placement[4] = {1, 1, 80, 21};
            int32_t chosen = brw_list_records(static_cast<int16_t>(file), static_cast<int16_t>(index),
                                              text, block, placement);
            if (chosen > 0) {
                rpt_current[file] = chosen;
                rpt_read_at_position(static_cast<int16_t>(file));
                rpt_index_key_text(text, file, index);
            } else {
                rpt_clear_record(file);
            }
        }
        eng_ok = found;
    }
    if (fld_counter > 1) --fld_counter;
    fld_exit_key = 0;
    std::strcpy(result, RPT_TEXT_ERROR);
}
