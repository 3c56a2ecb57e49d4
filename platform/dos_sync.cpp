#include "platform/dos_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"

uint16_t dos_link_file(const char* from, const char* to) {
    std::string source, target;
    uint16_t rc = dos_path_to_linux(from, &source);
    if (rc != DOS_OK) return rc;
    rc = dos_path_to_linux(to, &target);
    if (rc != DOS_OK) return rc;
    if (::link(source.c_str(), target.c_str()) != 0) {
        if (errno == EXDEV) return DOS_EDEVICE;
        if (errno == EEXIST) return DOS_EEXISTS;
        return dos_error_from_errno(errno);
    }
    return DOS_OK;
}

uint16_t dos_sync_directory(const char* path) {
    std::string file;
    uint16_t rc = dos_path_to_linux(path, &file);
    if (rc != DOS_OK) return rc;
    const size_t slash = file.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return dos_error_from_errno(errno);
    rc = ::fsync(fd) == 0 ? uint16_t{DOS_OK} : dos_error_from_errno(errno);
    ::close(fd);
    return rc;
}
