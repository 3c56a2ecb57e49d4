// The memo module's limits, texts and encodings, in one place.
#pragma once

#include <cstdint>

// The text buffer of one memo; the usable length is the whole number of
// lines of the memo's width that fit.
constexpr int MEMO_BUFFER_BYTES = 4096;
// Status word of a memo block (-2).
constexpr uint32_t MEMO_BLOCK_MARKER = 0xFFFFFFFEu;
// Bytes of a block that are not text: the status word and the next number.
constexpr int MEMO_BLOCK_OVERHEAD = 8;
// Bytes of the memo field in the owning record: the first block's number.
constexpr int MEMO_FIELD_BYTES = 4;

// The picture: width, this character, lines shown.
constexpr char MEMO_PICTURE_SEPARATOR = '*';

// The warning shown while another station holds the STATUS record.
constexpr const char* MEMO_LOCK_TITLE = "Warning !!";
constexpr const char* MEMO_LOCK_TEXT =
    "Locked Linked Status Record Encountered... You MUST wait until it is free";
constexpr double MEMO_LOCK_WAIT_SECONDS = 4.0;

// The scroll bar beside the memo while it is edited.
constexpr uint8_t MEMO_BAR_CHAR = 176;   // light shade
constexpr uint8_t MEMO_MARK_CHAR = 219;  // full block
constexpr uint8_t MEMO_MARK_ATTR = 15;
