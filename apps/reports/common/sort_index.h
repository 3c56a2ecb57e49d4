// The temporary sort index TEMP1.IDX: PATIEN1 in the order of a field of
// the report's own, made when the files open in a directory of the run's
// own inside the current directory (so that two stations running a report
// from one directory never share it), filled once before printing, read by
// level 1 and deleted with its directory at the end, at exit or on SIGTERM
// and SIGHUP. Only
// a program whose settings give a sort key has one; for the others these
// operations do nothing.
#pragma once

#include <cstdint>

constexpr char RPT_SORT_FILE_NAME[] = "TEMP1.IDX";
constexpr char RPT_TEXT_CREATING_INDEX[] = "Creating Index File :";
constexpr char RPT_TEXT_PRESS_TO_ABORT[] = "Press any key to abort ...";

// Creates TEMP1.IDX anew (equal keys allowed) in the run's own directory;
// rpt_all_open takes the engine's found flag (false when no directory
// could be made).
void rpt_make_sort_index();
// The DOS path of the run's TEMP1.IDX ("QKnnnnnn.TMP\TEMP1.IDX"), empty
// while there is none.
const char* rpt_sort_index_path();
// Closes TEMP1.IDX and deletes the file and its directory.
void rpt_drop_sort_index();
// Adds one key per live PATIEN1 record, the record number as its data
// record; records read around another station's lock get none. Runs the
// abort check after every record read.
void rpt_build_sort_index();
// The sort key of the PATIEN1 record in buffer: the first characters of
// the sort field as stored. key holds RPT_KEY_BUFFER bytes.
char* rpt_sort_key(char* key, const uint8_t* record);
