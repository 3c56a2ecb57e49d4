#include "platform/dos_replace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos_path.h"

uint16_t dos_replace_file(const char* from, const char* to) {
    std::string source, target;
    uint16_t rc = dos_path_to_linux(from, &source);
    if (rc != DOS_OK) return rc;
    rc = dos_path_to_linux(to, &target);
    if (rc != DOS_OK) return rc;
    struct stat s {};
    if (stat(source.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return DOS_ENOFILE;
    struct stat t {};
    if (stat(target.c_str(), &t) == 0) {
        if (!S_ISREG(t.st_mode)) return DOS_EACCESS;
        if (t.st_dev != s.st_dev) return DOS_EDEVICE;
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        if (errno == EXDEV) return DOS_EDEVICE;
        return dos_error_from_errno(errno);
    }
    return DOS_OK;
}
