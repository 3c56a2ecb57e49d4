/*
 * Builds the practice in one pass: the files are made empty, then doctors, members and services
 * with their payments are written in that order, because a service picks from the doctor and
 * member names and a payment copies its service's key. A record is made by clearing the file's
 * shared buffer, setting fields by name and calling add, which stores it and enters its keys. The
 * varying values come from one seeded generator. Shared mode and the index cache are changed for
 * the run and put back at the end, also when a file could not be made.
 */
#include "tools/sample_practice/practice_writer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "apps/memo/memo_chain.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/page_cache.h"

namespace {

constexpr int WRITER_CACHE_SLOTS = 32;
constexpr const char* SURNAMES[] = {"ADAMS", "BAKER", "CLARK", "DAVIS", "EVANS", "FRANK", "GREEN", "HALL",
                                    "IRWIN", "JONES", "KING",  "LEWIS", "MOORE", "NASH",  "OWENS", "PRICE"};
constexpr const char* FIRST_NAMES[] = {"ANN", "BOB", "CARL", "DORA", "ED", "FAY", "GUS", "HEDY",
                                       "IVAN", "JOY", "KURT", "LISA", "MAX", "NINA", "OTTO", "PAM"};
constexpr const char* SERVICES[] = {"OFFICE VISIT", "X-RAY", "BLOOD TEST", "CHECK-UP", "VACCINATION", "FOLLOW-UP"};
constexpr const char* WORDS[] = {"patient", "reports", "pain", "in", "the", "left", "knee", "since", "march",
                                 "advised", "rest", "and", "review", "in", "two", "weeks", "insurance", "claim",
                                 "sent", "again", "called", "about", "the", "bill"};

// One data file with its indexes. The number in file selects the rows of the rpt_ tables; index
// places count from 1, and a null pointer marks a place without an index.
struct open_file {
    int file = 0;
    rec_file_block data{};
    std::unique_ptr<idx_file_block> index[RPT_INDEX_COUNT + 1];
};

// Blanks in the directory are dropped and a backslash is added only where one is lacking, so "D:\"
// and "D:" both give "D:\NAME".
std::string path_in(const char* directory, const char* name) {
    std::string path;
    for (const char* c = directory; *c != '\0'; ++c) {
        if (*c != ' ') path += *c;
    }
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name;
}

// Stops at the first file that cannot be made; what was opened before it stays open for the
// closing loop of sp_write_practice.
bool make(const char* directory, open_file& f, std::string* error) {
    const std::string name = path_in(directory, rpt_file_names[f.file][0]);
    rec_make_file(&f.data, name.c_str(), rpt_record_lengths[f.file]);
    if (eng_ok == 0) {
        *error = "cannot make " + name;
        return false;
    }
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        const rpt_index_def& index_def = rpt_indexes[f.file][i];
        // A key length of 0 means the file has no index in this place; its pointer stays null,
        // which add and close test for.
        if (index_def.key_length == 0) continue;
        const std::string index_name = path_in(directory, rpt_file_names[f.file][i]);
        f.index[i] = std::make_unique<idx_file_block>();
        idx_make(f.index[i].get(), index_name.c_str(), index_def.key_length, index_def.duplicates);
        if (eng_ok == 0) {
            *error = "cannot make " + index_name;
            return false;
        }
    }
    return true;
}

void close(open_file& f) {
    rec_close_file(&f.data);
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        if (f.index[i]) idx_close(f.index[i].get());
    }
}

// The record in the file's buffer, live, with its key in every index.
void add(open_file& f) {
    uint8_t* record = rpt_records[f.file];
    std::memset(record, 0, 4);
    int32_t number = 0;
    // The record goes in before its keys, because each key is stored with the record number that
    // rec_add hands back.
    rec_add(&f.data, &number, record);
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        if (!f.index[i]) continue;
        char key[RPT_KEY_BUFFER];
        rpt_index_key_text(key, f.file, i);
        idx_add_key(f.index[i].get(), number, key);
    }
}

void set(int file, const char* name, const std::string& text) { rpt_set_field_text(file, name, text.c_str()); }

// An amount from 0.00 up to one cent below most: 500 draws from 50000 cents and gives at most
// 499.99. most must be above 0, as it forms the divisor.
std::string amount(std::mt19937& rng, int most) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rng() % (most * 100)) / 100.0);
    return text;
}

// Day d after 1 January 2020 as MMDDYYYY (months of 28 days keep it simple
// and every date valid).
std::string date_text(int32_t day) {
    // Day 0 gives 01012020, day 30 gives 02032020 and day 336, the first of the next 12 x 28 days,
    // gives 01012021. The day must not be negative.
    const int year = 2020 + day / (12 * 28);
    const int month = 1 + (day / 28) % 12;
    const int mday = 1 + day % 28;
    char text[40];
    std::snprintf(text, sizeof text, "%02d%02d%04d", month, mday, year);
    return text;
}

// The length drawn is 20 to 299, but only whole words are added, so the last one may carry the
// text up to nine characters past it.
std::string note_text(std::mt19937& rng) {
    std::string text;
    const size_t length = 20 + rng() % 280;
    while (text.size() < length) {
        if (!text.empty()) text += ' ';
        text += WORDS[rng() % (sizeof WORDS / sizeof WORDS[0])];
    }
    return text;
}

}  // namespace

std::string sp_patk1(const std::string& doctor, const std::string& first_name, const std::string& date) {
    // Pads with blanks or cuts to the exact width, so the parts start at 0, 12 and 24 and the key
    // has 32 characters: "DR ADAMS 1" gets two blanks.
    auto part = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return part(doctor, 12) + part(first_name, 12) + part(date, 8);
}

bool sp_write_practice(const char* directory, const sp_options& options, sp_counts* counts, std::string* error) {
    // The field tables must stand before any field is set by name or any key is built.
    rpt_field_setup();
    const uint8_t shared = eng_shared_mode;
    eng_shared_mode = 0;
    // The writer alone has indexes open: whole paths of the deeper trees of
    // a large practice stay cached (the files come out the same).
    idx_cache_init(WRITER_CACHE_SLOTS);
    // The standard fixes this generator's sequence for a seed. Adding, dropping or moving a draw
    // changes the values drawn after it, and so the files a seed gives.
    std::mt19937 rng(options.seed);
    sp_counts made;
    open_file files[RPT_FILE_COUNT + 1];
    for (int f = 0; f <= RPT_FILE_COUNT; ++f) files[f].file = f;
    bool ok = true;
    for (int f = 1; f <= RPT_FILE_COUNT && ok; ++f) ok = make(directory, files[f], error);
    if (ok) {
        const int32_t services = options.services < 0 ? 0 : options.services;
        // 100 services give 4 doctors and 20 members; 2500 give 10 and 500. Neither count can be
        // 0, since both serve as divisors below.
        const int32_t doctors = services < 1000 ? 4 : services / 250;
        const int32_t members = services < 5 ? 1 : services / 5;
        std::vector<std::string> doctor_names, member_names;
        for (int32_t d = 0; d < doctors; ++d) {
            char name[32];
            // The number at the end keeps names apart once the 16 surnames repeat: the 1st doctor
            // is "DR ADAMS 1", the 17th "DR ADAMS 17".
            std::snprintf(name, sizeof name, "DR %s %d", SURNAMES[d % 16], d + 1);
            doctor_names.push_back(name);
            rpt_clear_record(RPT_DOCTOR);
            set(RPT_DOCTOR, "DOC_NAME", name);
            set(RPT_DOCTOR, "DR_ADDRESS1", std::to_string(1 + rng() % 999) + " MAIN STREET");
            set(RPT_DOCTOR, "DR_CITY", "SPRINGFIELD");
            set(RPT_DOCTOR, "DR_STATE", "IL");
            set(RPT_DOCTOR, "DR_PHONE", std::to_string(2175550000u + rng() % 10000));
            set(RPT_DOCTOR, "DR_ZIP", "627010000");
            add(files[RPT_DOCTOR]);
        }
        for (int32_t m = 0; m < members; ++m) {
            char name[32];
            std::snprintf(name, sizeof name, "%s %d", FIRST_NAMES[m % 16], m + 1);
            member_names.push_back(name);
            rpt_clear_record(RPT_FAMILY);
            set(RPT_FAMILY, "FIRST_NAME", name);
            char birth[8];
            std::snprintf(birth, sizeof birth, "%02u%02u%02u", unsigned(1 + rng() % 12), unsigned(1 + rng() % 28),
                          unsigned(rng() % 100));
            set(RPT_FAMILY, "BIRTH_DATE", birth);
            add(files[RPT_FAMILY]);
        }
        made.doctors = doctors;
        made.members = members;
        for (int32_t s = 0; s < services; ++s) {
            // Member and date together make each service's key its own.
            const std::string& member = member_names[static_cast<size_t>(s % members)];
            const std::string& doctor = doctor_names[rng() % static_cast<uint32_t>(doctors)];
            // Each round through the members has its own three days, so a member never gets the
            // same date twice. With 20 members, services 0 and 20 belong to the same one and fall
            // on days 0 to 2 and 3 to 5.
            const int32_t day = (s / members) * 3 + static_cast<int32_t>(rng() % 3);
            const std::string date = date_text(day);
            const std::string patk1 = sp_patk1(doctor, member, date);
            rpt_clear_record(RPT_PATIENT);
            set(RPT_PATIENT, "DOC_NAME", doctor);
            set(RPT_PATIENT, "FIRST_NAME", member);
            set(RPT_PATIENT, "DR_SERVICE_DATE", date);
            set(RPT_PATIENT, "PATK1", patk1);
            set(RPT_PATIENT, "PATIENT_ACCOUNT", "ACC" + std::to_string(s % members + 1));
            set(RPT_PATIENT, "SVC_DESC", SERVICES[rng() % 6]);
            // Drawn once and set in two fields, so that the charge and the amount due agree.
            const std::string charge = amount(rng, 500);
            set(RPT_PATIENT, "SVC_CHG", charge);
            set(RPT_PATIENT, "YOU_AMT_DUE", charge);
            set(RPT_PATIENT, "SVC_AGE", std::to_string(rng() % 365));
            // The draw is 0 to 99, so 0 gives no notes and 100 gives every service some.
            if (static_cast<int>(rng() % 100) < options.notes_per_100) {
                const std::string note = note_text(rng);
                // Memo blocks lie in the same data file as the services, so they are counted by
                // its growth, taken before add puts in the service's own record. The chain is
                // stored first because it works on the NOTES field of the record still in the
                // buffer.
                const int32_t before = rec_used_count(&files[RPT_PATIENT].data);
                memo_store_chain(&files[RPT_PATIENT].data, rpt_field_value(RPT_PATIENT, "NOTES"), note.c_str(),
                                 static_cast<int>(note.size()));
                made.memo_blocks += rec_used_count(&files[RPT_PATIENT].data) - before;
            }
            add(files[RPT_PATIENT]);
            ++made.services;
            // None, one or two payments, dated one and two days after the service and carrying its
            // PATK1.
            const int payments = static_cast<int>(rng() % 3);
            for (int p = 0; p < payments; ++p) {
                rpt_clear_record(RPT_PAYMENT);
                set(RPT_PAYMENT, "PATK1", patk1);
                set(RPT_PAYMENT, "DOC_NAME", doctor);
                set(RPT_PAYMENT, "FIRST_NAME", member);
                set(RPT_PAYMENT, "DR_SERVICE_DATE", date);
                set(RPT_PAYMENT, "PAYMENT_DATE", date_text(day + 1 + p));
                set(RPT_PAYMENT, "CHECK_NUM", std::to_string(100000 + rng() % 900000));
                set(RPT_PAYMENT, "PAYMENT_AMOUNT", amount(rng, 200));
                set(RPT_PAYMENT, "PAYMENT_DESC", p == 0 ? "INSURANCE" : "PATIENT");
                add(files[RPT_PAYMENT]);
                ++made.payments;
            }
        }
    }
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        // After a failure some files were never made; only those with a handle and a name are
        // closed.
        if (files[f].data.handle >= 0 && files[f].data.file_name[0] != '\0') close(files[f]);
    }
    // Only after the indexes are closed, since the cache their pages went through is set up anew
    // here.
    idx_cache_init(eng_profile_active->cache_slots);
    eng_shared_mode = shared;
    if (counts != nullptr) *counts = made;
    return ok && eng_ok != 0;
}
