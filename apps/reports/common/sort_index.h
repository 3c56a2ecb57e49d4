// The temporary sort index TEMP1.IDX: PATIEN1 in the order of a field of
// the report's own, made in the current directory when the files open,
// filled once before printing, read by level 1 and deleted at the end. Only
// a program whose settings give a sort key has one; for the others these
// operations do nothing.
#pragma once

#include <cstdint>

constexpr char RPT_SORT_FILE_NAME[] = "TEMP1.IDX";
constexpr char RPT_TEXT_CREATING_INDEX[] = "Creating Index File :";
constexpr char RPT_TEXT_PRESS_TO_ABORT[] = "Press any key to abort ...";

// Creates TEMP1.IDX anew (equal keys allowed); rpt_all_open takes the
// engine's found flag.
void rpt_make_sort_index();
// Closes TEMP1.IDX and deletes the file.
void rpt_drop_sort_index();
// Adds one key per live PATIEN1 record, the record number as its data
// record; records read around another station's lock get none. Runs the
// abort check after every record read.
void rpt_build_sort_index();
// The sort key of the PATIEN1 record in buffer: the first characters of
// the sort field as stored. key holds RPT_KEY_BUFFER bytes.
char* rpt_sort_key(char* key, const uint8_t* record);
