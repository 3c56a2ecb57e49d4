/*
 * Creates the sample operator file and its index through the operator-password file set, only
 * where neither exists yet. One check looks at Linux paths, the other opens DOS names through the
 * drive map. Writing first sets the names in the shared pw_files, and the check, the opening and
 * the messages then work from those.
 */
#include "tools/sample_operators/sample_operators.h"

#include <sys/stat.h>

#include <vector>

#include "apps/operators/operator_set.h"
#include "forms/operator_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace {

bool dos_file_there(const std::string& name) {
    int16_t handle = -1;
    const uint16_t rc = dos_open(name.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle);
    if (rc == 0) dos_close(handle);
    // Any other error, such as a refused share, means the name is taken, so the file counts as
    // there.
    return rc != DOS_ENOFILE && rc != DOS_ENOPATH;
}

}  // namespace

bool sample_operators_present(const std::string& directory) {
    for (const char* extension : {PWD_FILE_EXTENSION, PWD_INDEX_EXTENSION}) {
        struct stat info;
        const std::string path = directory + "/" + SAMPLE_OPERATORS_PROGRAM + extension;
        // lstat does not follow links, so even a dangling link counts as present.
        if (lstat(path.c_str(), &info) == 0) return true;
    }
    return false;
}

bool sample_write_operators(const std::string& dos_directory, std::string* error) {
    if (!pw_set_names(dos_directory.c_str(), SAMPLE_OPERATORS_PROGRAM)) {
        *error = "the directory's name is too long for the operator file: " + dos_directory;
        return false;
    }
    for (const std::string& name : {pw_files.data_name, pw_files.index_name}) {
        if (dos_file_there(name)) {
            *error = name + " is there already; left as it is";
            return false;
        }
    }
    std::vector<pw_dropped> dropped;
    if (pw_open_files(&dropped) != PW_OPEN_OK) {
        *error = "cannot make " + pw_files.data_name;
        return false;
    }
    bool added = true;
    for (const sample_operator& o : SAMPLE_OPERATORS) {
        // After one failed add the rest are skipped, but the files are still closed below.
        added = added && pw_add_operator(o.name, o.password, o.level) > 0;
    }
    pw_close_files();
    if (!added) *error = "an operator could not be added to " + pw_files.data_name;
    return added;
}
