/*
 * Fills the file sets of a practice with invented records that agree with each other. Control runs
 * from the directory checks through the drive map and engine setup to make_set for each set, then
 * through one loop for doctors, one for family members and one for services with their payments.
 * Each loop clears the record buffer of its file, fills it through a field_writer and hands it to
 * add_record, which stores it and adds its keys. Engine failures arrive through the globals eng_ok
 * and eng_error, which make_set and add_record turn into their return values. One generator
 * supplies the random values, so the order of draws shapes the output.
 */
#include "tools/practice_sample/sample_practice.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "apps/memo/memo_chain.h"
#include "base/dates.h"
#include "base/numbers.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "platform/dos_path.h"

namespace {

// A small generator of our own, so that the files do not depend on the
// standard library's distributions (which differ between libraries).
class generator {
  public:
    // The multiplier is odd, so different seeds give different states in 32-bit arithmetic.
    explicit generator(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        // Zero must not be the state: the shifts and exclusive-ors in next() would turn it into
        // zero again, and every draw would be 0.
        if (state_ == 0) state_ = 1;
    }
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 0 to n - 1.
    int32_t below(int32_t n) { return n <= 1 ? 0 : static_cast<int32_t>(next() % uint32_t(n)); }
    // below(100) gives 0 to 99, so chance(30) is true for the thirty values 0 to 29. It uses up
    // one draw whatever the answer.
    bool chance(int percent) { return below(100) < percent; }

  private:
    uint32_t state_;
};

// doctor_name holds the length of this list as the literal 6, so the two must change together.
constexpr const char* DOCTOR_NAMES[] = {
    "Abernathy Family Medicine", "Baker Orthopaedics", "Chen Dermatology",
    "Dalton Eye Care",           "Evans Pediatrics",   "Fischer Radiology",
};
constexpr const char* STREETS[] = {"Main Street", "Oak Avenue", "Harbor Road", "Elm Court"};
// CITIES and STATES are both picked with n % 3, so entries at the same position belong together.
constexpr const char* CITIES[] = {"Springfield", "Riverton", "Lakewood"};
constexpr const char* STATES[] = {"IL", "OR", "NY"};
// Paired by position with BIRTH_DATES. The length 8 is also written out in member_name and in the
// family loop.
constexpr const char* FAMILY_NAMES[] = {"Margaret", "Thomas", "Emily",  "Daniel",
                                        "Sophie",   "Oliver", "Lucy",   "Samuel"};
constexpr const char* BIRTH_DATES[] = {"031478", "110976", "052203", "081705",
                                       "120108", "070211", "042814", "093017"};
// The draw for SVC_DESC uses below(8), so an entry added here is not picked until that bound grows
// too. PAYMENT_KINDS and NOTE_PHRASES are tied in the same way to below(4) and below(5).
constexpr const char* SERVICES[] = {"Office visit", "Blood test", "X-ray",      "Vaccination",
                                    "Eye exam",     "Physical",   "Skin check", "Follow-up"};
constexpr const char* PAYMENT_KINDS[] = {"Co-payment", "Balance", "Deductible", "Part payment"};
constexpr const char* NOTE_PHRASES[] = {
    "Claim sent again after the insurer asked for the referral letter.",
    "Patient asked for an itemised bill.",
    "Second insurer pays only after the first has settled.",
    "Called the office about the balance; promised a check next month.",
    "Benefit went towards the yearly deductible.",
};

// Writes values into the record buffer of one file as fixed-width text. A field takes
// places_of(name) characters and a closing NUL, so a name must exist in that file's field table.
struct field_writer {
    int file;
    void text(const char* name, const char* value) const {
        char* field = rpt_field_value(file, name);
        const int places = places_of(name);
        std::memset(field, ' ', size_t(places));
        // A longer value is cut to the field's width; a shorter one keeps the blanks set above as
        // padding on its right.
        const size_t n = std::min(std::strlen(value), size_t(places));
        std::memcpy(field, value, n);
        field[places] = '\0';
    }
    void number(const char* name, double value, int decimals) const {
        char formatted[64];
        const int places = places_of(name);
        str_format_real(formatted, value, places, decimals);
        char* field = rpt_field_value(file, name);
        std::memcpy(field, formatted, size_t(places));
        field[places] = '\0';
    }
    // Amounts are kept as whole cents so that sums and differences stay exact, and become a real
    // number only here: 4000 cents is written as 40.00.
    void amount(const char* name, int64_t cents) const { number(name, double(cents) / 100.0, 2); }
    int places_of(const char* name) const {
        const fld_table& table = rpt_field_tables[file];
        for (int n = 0; n < table.field_count; ++n) {
            // The byte count of a field includes its closing NUL, which is taken off here to leave
            // the characters that can be filled.
            if (std::strcmp(table.fields[n].name, name) == 0) return rpt_field_bytes(table.fields[n]) - 1;
        }
        return 0;
    }
};

// One data file with its indexes. Index slots run from 1, so slot 0 stays null, as does the slot
// of an index that the file does not define; the other functions test for null to skip these.
struct open_set {
    std::unique_ptr<rec_file_block> data;
    std::unique_ptr<idx_file_block> index[RPT_INDEX_COUNT + 1];
};

// Makes the data file first and then each index with a key length above 0. The names are on drive
// D:, so the drive map must be in place before the call. On failure it returns at once and leaves
// closing to the caller.
bool make_set(int file, open_set* set) {
    char name[ENG_FILE_NAME_BYTES];
    std::snprintf(name, sizeof name, "D:\\%s", rpt_file_names[file][0]);
    set->data = std::make_unique<rec_file_block>();
    rec_make_file(set->data.get(), name, rpt_record_lengths[file]);
    if (!eng_ok) return false;
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        const rpt_index_def& def = rpt_indexes[file][i];
        if (def.key_length == 0) continue;
        std::snprintf(name, sizeof name, "D:\\%s", rpt_file_names[file][i]);
        set->index[i] = std::make_unique<idx_file_block>();
        idx_make(set->index[i].get(), name, def.key_length, def.duplicates);
        if (!eng_ok) return false;
    }
    return true;
}

// Adds the file's record buffer as a new record with every key.
bool add_record(int file, open_set* set) {
    int32_t record = 0;
    std::memset(rpt_records[file], 0, 4);  // status word 0: live
    // The record goes in before its keys because rec_add supplies the record number that each
    // index entry must carry.
    rec_add(set->data.get(), &record, rpt_records[file]);
    if (!eng_ok) return false;
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        if (!set->index[i]) continue;
        char key[RPT_KEY_BUFFER];
        rpt_index_key_text(key, file, i);
        idx_add_key(set->index[i].get(), record, key);
        if (!eng_ok) return false;
    }
    return true;
}

// The null tests let this take a set for which make_set stopped part way, as well as a complete
// one.
void close_set(open_set* set) {
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        if (set->index[i]) idx_close(set->index[i].get());
    }
    if (set->data) rec_close_file(set->data.get());
}

std::string date_text(int32_t day) {
    char text[9];
    dt_from_day_number(text, day);
    return text;
}

// Year, month and day digits, for keys that must sort by date.
std::string sortable_date(int32_t day) {
    // The result is eight digits with the year first, such as 20240305, so that comparing text
    // also compares dates.
    int16_t d = 0, m = 0, y = 0;
    dt_split_day_number(day, &d, &m, &y);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
    return text;
}

// Gives the same name for the same n, which is how a service refers to a family record without
// looking it up. Numbers 0 to 7 come from the list; 8 becomes "Member 00001".
std::string member_name(int32_t n) {
    if (n < 8) return FAMILY_NAMES[n];
    char text[21];
    std::snprintf(text, sizeof text, "Member %05d", n - 7);
    return text;
}

// Works like member_name: 0 to 5 come from the list and 6 becomes "Provider 00001". A service must
// draw its number below the count of doctors written, or it would name a doctor with no record.
std::string doctor_name(int32_t n) {
    if (n < 6) return DOCTOR_NAMES[n];
    char text[31];
    std::snprintf(text, sizeof text, "Provider %05d", n - 5);
    return text;
}

bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
}

}  // namespace

// Looks only at slot 0 of each set's names, the data file, so an index file left alone does not
// count. A stat that fails for whatever reason counts as absent.
bool sample_practice_present(const std::string& directory) {
    struct stat info;
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        if (stat((directory + "/" + rpt_file_names[f][0]).c_str(), &info) == 0) return true;
    }
    return false;
}

bool sample_make_practice(const std::string& directory, const sample_practice_options& options,
                          sample_practice_result* result, std::string* error) {
    sample_practice_result counts;
    struct stat info;
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return fail(error, directory + " is no directory");
    }
    // This test comes before make_set, so existing practice data is refused before a file is made.
    if (sample_practice_present(directory)) return fail(error, directory + " holds practice files already");
    if (options.services < 0 || options.payments_per_service < 0 || options.payments_per_service > 9) {
        return fail(error, "sizes out of range");
    }
    // The drive map takes whole Linux paths.
    char whole[PATH_MAX];
    if (realpath(directory.c_str(), whole) == nullptr) return fail(error, directory + " is no directory");
    // From here on D: means the target directory, which the names built in make_set rely on.
    dos_path_reset((std::string("C=/;D=") + whole).c_str());
    dt_init();
    eng_init();
    rpt_field_setup();

    const int32_t services = options.services;
    // With the sizes left at 0, 40 services give 8 members and 6 doctors, while 2000 services give
    // 80 members and 10 doctors.
    const int32_t members =
        options.family_members > 0 ? options.family_members : std::max<int32_t>(8, services / 25);
    const int32_t doctors = options.doctors > 0 ? options.doctors : std::max<int32_t>(6, services / 200);
    int32_t today = options.as_of;
    if (today == 0) {
        char now[9];
        today = dt_day_number(dt_today(now));
    }
    generator random(options.seed);

    open_set sets[RPT_FILE_COUNT + 1];
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        if (!make_set(f, &sets[f])) {
            // Set f itself is included because its data file or some of its indexes may already be
            // open.
            for (int g = 1; g <= f; ++g) close_set(&sets[g]);
            return fail(error, std::string(rpt_file_names[f][0]) + " cannot be made");
        }
    }
    bool ok = true;

    const field_writer doctor{RPT_DOCTOR};
    for (int32_t n = 0; n < doctors && ok; ++n) {
        rpt_clear_record(RPT_DOCTOR);
        doctor.text("DOC_NAME", doctor_name(n).c_str());
        char line[32];
        std::snprintf(line, sizeof line, "%d %s", 100 + int(n % 900), STREETS[n % 4]);
        doctor.text("DR_ADDRESS1", line);
        doctor.text("DR_ADDRESS2", n % 2 == 0 ? "Suite 200" : "");
        doctor.text("DR_ADDRESS3", "");
        doctor.text("DR_CITY", CITIES[n % 3]);
        std::snprintf(line, sizeof line, "555%07d", int(1000 + n));
        doctor.text("DR_PHONE", line);
        doctor.text("DR_STATE", STATES[n % 3]);
        // The remainder is taken before the addition, so the first part stays between 10000 and
        // 99998 and always has five digits. For n = 1 the text is 100070001.
        std::snprintf(line, sizeof line, "%05d%04d", int(10000 + n * 7 % 89999), int(n % 10000));
        doctor.text("DR_ZIP", line);
        ok = add_record(RPT_DOCTOR, &sets[RPT_DOCTOR]);
        counts.doctors += ok;
    }

    const field_writer member{RPT_FAMILY};
    for (int32_t n = 0; n < members && ok; ++n) {
        rpt_clear_record(RPT_FAMILY);
        member.text("FIRST_NAME", member_name(n).c_str());
        char birth[16];
        if (n < 8) {
            // Seven bytes are the six digits and the closing NUL.
            std::memcpy(birth, BIRTH_DATES[n], 7);
        } else {
            // The day stops at 28 so that it exists in every month. For n = 8 the result is
            // 090908.
            std::snprintf(birth, sizeof birth, "%02d%02d%02d", int(1 + n % 12), int(1 + n % 28), int(n % 100));
        }
        member.text("BIRTH_DATE", birth);
        ok = add_record(RPT_FAMILY, &sets[RPT_FAMILY]);
        counts.family_members += ok;
    }

    const field_writer service{RPT_PATIENT};
    const field_writer payment{RPT_PAYMENT};
    // Draws inside this loop feed one sequence. Adding, removing or moving one changes the
    // services and payments that follow for the same seed.
    for (int32_t n = 0; n < services && ok; ++n) {
        const std::string first_name = member_name(random.below(members));
        const std::string provider = doctor_name(random.below(doctors));
        // Puts the service between 5 and 704 days before today.
        const int32_t service_day = today - 5 - random.below(700);
        const int64_t charge = 4000 + random.below(86000);  // 40.00 to 899.99

        // Insurers submitted to and those that paid; what each paid the
        // provider, paid the patient and counted towards the deductible.
        const int submitted = random.below(4);
        const int received = submitted == 0 ? 0 : random.below(submitted + 1);
        // The slots start at zero, so insurers that did not pay are written with zero amounts
        // further down.
        int64_t paid_provider[3] = {}, paid_you[3] = {}, deductible[3] = {};
        int64_t insurer_total = 0;
        for (int k = 0; k < received; ++k) {
            // A later insurer pays a smaller share. With a charge of 10000 cents and a draw of 30,
            // the first pays 5000 and the second 2500. Three high draws can together pass the
            // charge, which is why the amount left is held at 0 or more.
            paid_provider[k] = charge * (20 + random.below(50)) / 100 / (k + 1);
            paid_you[k] = random.chance(30) ? charge * random.below(20) / 100 : 0;
            deductible[k] = random.chance(40) ? charge * random.below(25) / 100 : 0;
            // Only payments to the provider lower the balance; what an insurer pays the patient or
            // counts towards the deductible does not.
            insurer_total += paid_provider[k];
        }
        // What the patient paid: now and then more than was left, so that
        // the provider owes the patient.
        const int64_t left = std::max<int64_t>(0, charge - insurer_total);
        int64_t you_paid = 0;
        if (random.chance(15)) {
            // Overpays by 5.00 to 104.99.
            you_paid = left + 500 + random.below(10000);
        } else if (random.chance(60)) {
            you_paid = left * random.below(100) / 100;
        }
        // At most one of the two balances is above zero. With a charge of 10000, insurers paying
        // 6000 and the patient 4500, the provider is owed 0 and the patient 500.
        const int64_t provider_due = std::max<int64_t>(0, charge - insurer_total - you_paid);
        const int64_t you_due = std::max<int64_t>(0, insurer_total + you_paid - charge);

        char key[40];
        // The key is 32 characters: the name padded or cut to 20, eight date digits and four
        // digits of n. The padding keeps the date at a fixed position, and the same text goes into
        // each payment to link it to this service.
        std::snprintf(key, sizeof key, "%-20.20s%s%04d", first_name.c_str(),
                      sortable_date(service_day).c_str(), int(n % 10000));

        rpt_clear_record(RPT_PATIENT);
        service.text("DOC_NAME", provider.c_str());
        service.text("DR_SERVICE_DATE", date_text(service_day).c_str());
        service.text("FIRST_NAME", first_name.c_str());
        service.text("LAST_BILL_DATE", provider_due > 0 ? date_text(service_day + 30).c_str() : "");
        service.text("PATIENT_ACCOUNT", ("ACCT " + first_name).c_str());
        service.text("PATK1", key);
        service.text("SVC_DESC", SERVICES[random.below(8)]);
        service.amount("SVC_CHG", charge);
        service.amount("PROV_AMT_DUE", provider_due);
        service.amount("YOU_AMT_DUE", you_due);
        service.amount("TOT_U_PAID", you_paid);
        service.amount("REIMB_YOU", paid_you[0] + paid_you[1] + paid_you[2]);
        service.number("SUB_INS", submitted, 0);
        service.number("RECD_INS", received, 0);
        const char* amounts[3][3] = {{"PAID_PROV_AMT1", "PAID_YOU_AMT1", "TOWARDS_DEDUCT1"},
                                     {"PAID_PROV_AMT2", "PAID_YOU_AMT2", "TOWARDS_DEDUCT2"},
                                     {"PAID_PROV_AMT3", "PAID_YOU_AMT3", "TOWARDS_DEDUCT3"}};
        const char* dates[3][2] = {{"SUB_INS1_DATE", "RECD_INS1_DATE"},
                                   {"SUB_INS2_DATE", "RECD_INS2_DATE"},
                                   {"SUB_INS3_DATE", "RECD_INS3_DATE"}};
        for (int k = 0; k < 3; ++k) {
            service.amount(amounts[k][0], paid_provider[k]);
            service.amount(amounts[k][1], paid_you[k]);
            service.amount(amounts[k][2], deductible[k]);
            // With two insurers submitted to and one paid, slots 0 and 1 get a submission date,
            // only slot 0 gets a receipt date, and the remaining dates are blank.
            service.text(dates[k][0], k < submitted ? date_text(service_day + 2 + k).c_str() : "");
            service.text(dates[k][1], k < received ? date_text(service_day + 20 + 7 * k).c_str() : "");
        }
        // The age as the files keep it: counted to the day the books were
        // last brought up to date, some days before today.
        const int32_t stored_age = provider_due > 0 ? std::max<int32_t>(0, today - service_day - random.below(20)) : 0;
        // An unpaid service of 40 days ago with a draw of 12 is stored as 28. The youngest service
        // is 5 days old and the draw reaches 19, hence the floor of 0.
        service.number("SVC_AGE", stored_age, 0);

        char* notes = rpt_field_value(RPT_PATIENT, "NOTES");
        // Gives the field a definite value of 0 for the services that get no memo.
        memo_set_field_value(notes, 0);
        if (options.notes && n % 3 == 0) {
            std::string text = NOTE_PHRASES[random.below(5)];
            if (random.chance(50)) text += std::string(" ") + NOTE_PHRASES[random.below(5)];
            // The chain is stored before add_record because notes points into the record buffer,
            // and the field must have its final value when the buffer is written.
            memo_store_chain(sets[RPT_PATIENT].data.get(), notes, text.data(), int(text.size()));
            ok = eng_ok != 0;
            counts.notes += ok;
        }
        ok = ok && add_record(RPT_PATIENT, &sets[RPT_PATIENT]);
        counts.services += ok;

        // Payments on distinct days after the service; their amounts add
        // up to what the patient paid.
        int64_t paid_so_far = 0;
        for (int p = 0; p < options.payments_per_service && ok; ++p) {
            const bool last = p + 1 == options.payments_per_service;
            // Division drops odd cents, so the last payment takes what remains: 1000 cents in
            // three payments become 333, 333 and 334. With no payments per service the loop does
            // not run.
            const int64_t amount = last ? you_paid - paid_so_far : you_paid / options.payments_per_service;
            paid_so_far += amount;
            rpt_clear_record(RPT_PAYMENT);
            char check[16];
            // Nine numbers are set aside for each service, enough for the maximum of nine
            // payments. Service 2, payment 1 gives 000019; numbers repeat after a million.
            std::snprintf(check, sizeof check, "%06d", int((n * 9 + p) % 1000000));
            payment.text("CHECK_NUM", check);
            payment.text("DOC_NAME", provider.c_str());
            payment.text("DR_SERVICE_DATE", date_text(service_day).c_str());
            payment.text("FIRST_NAME", first_name.c_str());
            payment.text("PATK1", key);
            payment.amount("PAYMENT_AMOUNT", amount);
            payment.text("PAYMENT_DATE", date_text(service_day + 10 + 15 * p).c_str());
            payment.text("PAYMENT_DESC", PAYMENT_KINDS[random.below(4)]);
            payment.amount("PAYMENT_FULL_AMT", you_paid);
            ok = add_record(RPT_PAYMENT, &sets[RPT_PAYMENT]);
            counts.payments += ok;
        }
    }

    // Runs after a failure too, so that the sets are closed on both paths. eng_ok is read again
    // afterwards, so a failure it shows after closing also fails the call.
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) close_set(&sets[f]);
    ok = ok && eng_ok;
    // The counts are handed over even when the engine failed in the loops, and then tell how far
    // the run came. The earlier returns leave result untouched.
    if (result != nullptr) *result = counts;
    if (!ok) {
        char text[80];
        eng_error_text(text, eng_error);
        return fail(error, std::string("engine error ") + std::to_string(eng_error) + ": " + text);
    }
    return true;
}
