// The service statement that OVERPAID, OVERDUE and STATMENT print for each
// PATIEN1 record (level 1 detail) and the payment line under it (level 2
// detail): which field goes where. The three differ only in a few places,
// given by the layout.
#pragma once

struct rpt_service_layout {
    int deductible_column;  // TOWARDS_DEDUCT1 to 3 on lines 16 to 18
    bool notes;             // the NOTES memo on line 9 (memo slot 1)
    bool amount_due_you;    // YOU_AMT_DUE on line 21
};

// Level 1 detail line of the service statement: the band text, the
// fields, the advance.
void rpt_service_detail_line(const rpt_service_layout& layout, int line);
// Level 2 detail line 1: one payment.
void rpt_payment_line(int line);
// Level 2 group header: the band text.
void rpt_text_line(int level, int band, int line);
// The band-line routine of the three reports.
void rpt_service_band_line(const rpt_service_layout& layout, int level, int band, int line);
// Level 1 groups end where PATK1 changes.
bool rpt_patient_break(int level);

// A text of n blanks (n at most 80), for band lines whose text is blank.
const char* rpt_blanks(int n);
