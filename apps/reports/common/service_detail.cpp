#include "apps/reports/common/service_detail.h"

#include "apps/memo/memo_chain.h"
#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/memo_placement.h"
#include "apps/reports/common/report_def.h"

namespace {

constexpr char DATE[] = "##/##/####";
constexpr char AMOUNT[] = "######.##";
constexpr int NOTES_SLOT = 1;

const char* patient(const char* name) { return rpt_field_value(RPT_PATIENT, name); }
const char* payment(const char* name) { return rpt_field_value(RPT_PAYMENT, name); }

// A 'C' field of the line.
void text(int level, int line, const char* value, int column, int width, const char* picture) {
    rpt_place_field(value, level, RPT_DETAIL, line, 0, column, width, 0, 0, RPT_ALIGN_LEFT, RPT_TYPE_CHAR, 0,
                    0, 0, picture);
}

// An 'N' field of the line.
void number(int level, int line, const char* value, int column, int width, int decimals,
            const char* picture) {
    rpt_place_field(value, level, RPT_DETAIL, line, 0, column, width, decimals, 0, RPT_ALIGN_LEFT,
                    RPT_TYPE_NUMBER, 0, 0, 0, picture);
}

// Lines 16 to 18: insurer k's dates and amounts.
void insurer_line(const rpt_service_layout& layout, int line, int k) {
    static const char* const names[3][5] = {
        {"SUB_INS1_DATE", "RECD_INS1_DATE", "PAID_PROV_AMT1", "PAID_YOU_AMT1", "TOWARDS_DEDUCT1"},
        {"SUB_INS2_DATE", "RECD_INS2_DATE", "PAID_PROV_AMT2", "PAID_YOU_AMT2", "TOWARDS_DEDUCT2"},
        {"SUB_INS3_DATE", "RECD_INS3_DATE", "PAID_PROV_AMT3", "PAID_YOU_AMT3", "TOWARDS_DEDUCT3"},
    };
    text(1, line, patient(names[k][0]), 11, 10, DATE);
    text(1, line, patient(names[k][1]), 22, 10, DATE);
    number(1, line, patient(names[k][2]), 33, 9, 2, AMOUNT);
    number(1, line, patient(names[k][3]), 47, 9, 2, AMOUNT);
    number(1, line, patient(names[k][4]), layout.deductible_column, 9, 2, AMOUNT);
}

}  // namespace

void rpt_service_detail_line(const rpt_service_layout& layout, int line) {
    rpt_band_text(1, RPT_DETAIL, line);
    switch (line) {
    case 4:
        text(1, line, patient("DR_SERVICE_DATE"), 1, 10, DATE);
        text(1, line, patient("DOC_NAME"), 12, 30, "30S");
        text(1, line, patient("FIRST_NAME"), 43, 20, "20S");
        text(1, line, patient("SVC_DESC"), 64, 15, "15S");
        break;
    case 5:
        text(1, line, patient("PATIENT_ACCOUNT"), 49, 30, "30S");
        break;
    case 9:
        if (layout.notes) {
            rpt_place_memo(RPT_MEMO_FROM_CHAIN, memo_field_value(patient("NOTES")), nullptr,
                           rpt_files[RPT_PATIENT].data.get(), 1, RPT_DETAIL, line, 0, 24, 0, "50*3", 0,
                           NOTES_SLOT);
        }
        break;
    case 10:
        number(1, line, patient("SVC_CHG"), 1, 9, 2, AMOUNT);
        number(1, line, patient("PROV_AMT_DUE"), 12, 9, 2, AMOUNT);
        break;
    case 11:
        rpt_compute_age();
        break;
    case 12:
        text(1, line, patient("LAST_BILL_DATE"), 17, 10, DATE);
        number(1, line, patient("SVC_AGE"), 42, 6, 0, "######");
        break;
    case 16:
    case 17:
    case 18:
        insurer_line(layout, line, line - 16);
        break;
    case 21:
        if (layout.amount_due_you) number(1, line, patient("YOU_AMT_DUE"), 43, 9, 2, AMOUNT);
        break;
    default:
        break;
    }
    rpt_next_line();
}

void rpt_payment_line(int line) {
    rpt_band_text(2, RPT_DETAIL, line);
    text(2, line, payment("PAYMENT_DATE"), 11, 10, DATE);
    text(2, line, payment("CHECK_NUM"), 22, 6, "######");
    number(2, line, payment("PAYMENT_AMOUNT"), 29, 9, 2, AMOUNT);
    number(2, line, payment("PAYMENT_FULL_AMT"), 39, 9, 2, AMOUNT);
    text(2, line, payment("PAYMENT_DESC"), 49, 20, "20S");
    rpt_next_line();
}

void rpt_text_line(int level, int band, int line) {
    rpt_band_text(level, band, line);
    rpt_next_line();
}

void rpt_service_band_line(const rpt_service_layout& layout, int level, int band, int line) {
    if (level == 1 && band == RPT_DETAIL) {
        rpt_service_detail_line(layout, line);
    } else if (level == 2 && band == RPT_DETAIL) {
        rpt_payment_line(line);
    } else {
        rpt_text_line(level, band, line);
    }
}

bool rpt_patient_break(int level) { return level == 1 && rpt_lookahead_differs(level, "PATK1"); }

const char* rpt_blanks(int n) {
    static const char spaces[] =
        "                                                                                ";
    constexpr int most = int(sizeof spaces) - 1;
    if (n < 0) n = 0;
    if (n > most) n = most;
    return spaces + most - n;
}
