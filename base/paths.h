// File-system services of the programs, on DOS-form paths: environment
// values, the search along a ";"-separated list, full and canonical names,
// splitting, the current drive and directory, find first/next and tests
// of existence.
//
// Paths are NUL-ended texts of at most 79 characters; every path result
// goes into a caller's buffer of PATH_MAX_TEXT + 1 (80) bytes. A result that
// would not fit is given as an empty text (or a failure), never cut into
// another path. Functions that answer yes or no return 1 or 0.
#pragma once

#include <cstdint>

#include "platform/dos_file_info.h"
#include "platform/dos_path.h"

constexpr int PATH_MAX_TEXT = DOS_PATH_MAX - 1; // 79
constexpr int PATH_ENV_MAX = 255;               // environment values and search lists

// The variable's value (dst: PATH_ENV_MAX + 1 bytes); empty when it is not
// set or longer than PATH_ENV_MAX.
char* path_getenv(char* dst, const char* name);

// The full path of a file as found: a name with a directory part is taken
// as it is (path_full_name); a bare name is looked for in the current
// directory, then in each entry of list in order (an entry may start with a
// drive; one not starting with a backslash is relative to the current
// directory of its drive; an empty one is the current directory).
// Directories and hidden files match too. Empty when nothing matched.
char* path_search(char* dst, const char* name, const char* list);
// As path_search, but only the list's own entries are searched, never the
// current directory first: for programs to run, whose search must not
// pick up a file of the same name in the data directory.
char* path_search_list_only(char* dst, const char* name, const char* list);

// The full, upper-cased name of an existing file or directory; empty when
// it does not exist.
char* path_full_name(char* dst, const char* path);
// The full path of a directory with a trailing backslash, upper-cased;
// empty when the text is empty or is no directory. No current directory is
// changed.
char* path_dir_slash(char* dst, const char* dir);
// The standard DOS split: dir holds the drive and directory part with its
// trailing backslash, name the base name, ext the extension with its ".".
// Each buffer takes DOS_PATH_MAX bytes.
void path_split(const char* path, char* dir, char* name, char* ext);
// The path with the current drive put in front when it has none, and that
// drive's current directory (with a closing backslash) after the colon
// when the path does not continue with a backslash.
char* path_absolute(char* dst, const char* path);
// The canonical, upper-cased absolute path: runs of backslashes become one,
// a component of k dots goes up k - 1 levels (never above the root), and
// what follows the dots of such a component is dropped. For an empty path,
// the current directory of the current drive.
char* path_canonical(char* dst, const char* path);
// "X:\" and the drive's current directory (drive 0 = current, 1 = A, ...),
// upper-cased; 1 on success, 0 (and just "X:\") when the drive is refused.
int path_current_dir(char* dst, uint8_t drive);
// Makes the drive current (any case); 1 when it then is the current drive.
int path_select_drive(char letter);
// Changes directory, selecting the path's drive first when it names one; a
// trailing backslash is dropped unless the path is a drive root; a bare
// drive and colon only selects the drive. 0 for an empty path or failure.
int path_change_dir(const char* path);
// DOS find first / find next: 1 when an entry was found.
int path_find_first(const char* pattern, dos_find_record* record, uint8_t attributes);
int path_find_next(dos_find_record* record);
// 1 when a search of the path's "*.*" with the directory attribute finds
// any entry.
int path_is_directory(const char* path);
// 1 when the file or directory exists and is not read-only.
int path_accessible(const char* path);
// 1 when the open handle's position is at or beyond its file's length
// (both as signed 32-bit values).
int path_stream_at_end(int16_t handle);
