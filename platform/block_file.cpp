#include "platform/block_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr char SIGNATURE[] = "TOLMARIN";

bool dir_is_private(const char* path) {
    struct stat st {};
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// A value whose nibbles are all 0-9, so that its "QKGV" argument is digits.
uint32_t fresh_value() {
    uint8_t bytes[8] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(time(nullptr));
        for (uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
    }
    uint32_t v = 0;
    for (uint8_t b : bytes) v = (v << 4) | static_cast<uint32_t>(b % 10);
    return v;
}

uint8_t* map_file(int fd) {
    void* p = mmap(nullptr, BLOCK_FILE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

} // namespace

namespace {

// The user's runtime directory, when it is the user's own and private.
bool runtime_dir(std::string* dir) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg == nullptr || xdg[0] != '/' || !dir_is_private(xdg)) return false;
    *dir = std::string(xdg) + "/qkgv";
    return true;
}

// Without one, each block has a directory of its own in the temporary
// directory, named after the user and the block's value: a name no one
// can take in advance (the value is drawn afresh until the name is free),
// and found again from the value alone.
std::string fallback_dir(uint32_t value) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    char name[48];
    std::snprintf(name, sizeof name, "/qkgv-%u-%08x", static_cast<unsigned>(geteuid()), value);
    return base + name;
}

// Makes dir with mode 0700 (the umask cannot narrow it away); EEXIST when
// the name is taken. Made or found, it is used only when it is private.
int make_private_dir(const std::string& dir) {
    if (mkdir(dir.c_str(), 0700) != 0) return errno;
    if (chmod(dir.c_str(), 0700) != 0) return errno;
    return dir_is_private(dir.c_str()) ? 0 : EACCES;
}

// The directory of value's block file (no checks).
std::string dir_of(uint32_t value) {
    std::string dir;
    return runtime_dir(&dir) ? dir : fallback_dir(value);
}

} // namespace

bool block_file_session_dir(bool make, std::string* dir) {
    std::string path;
    if (!runtime_dir(&path)) return false;
    if (make && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    if (!dir_is_private(path.c_str())) {
        return false;
    }
    *dir = path;
    return true;
}

std::string block_file_name(uint32_t value) {
    char name[16];
    std::snprintf(name, sizeof name, "gv-%08x", value);
    return dir_of(value) + "/" + name;
}

bool block_has_signature(const uint8_t* block) {
    if (std::memcmp(block, SIGNATURE, 9) == 0) return true; // NUL-ended
    return block[0] == 8 && std::memcmp(block + 1, SIGNATURE, 8) == 0; // length-prefixed
}

uint16_t block_file_create(uint32_t* value, uint8_t** block) {
    std::string dir;
    const bool shared_dir = runtime_dir(&dir);
    if (shared_dir && !block_file_session_dir(true, &dir)) {
        return DOS_EACCESS;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t v = fresh_value();
        if (!shared_dir) {
            const int made = make_private_dir(fallback_dir(v));
            if (made == EEXIST) continue; // taken: another value
            if (made != 0) return dos_error_from_errno(made);
        }
        std::string name = block_file_name(v);
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            const uint16_t rc = dos_error_from_errno(errno);
            if (!shared_dir) rmdir(fallback_dir(v).c_str());
            return rc;
        }
        uint8_t* p = nullptr;
        if (fchmod(fd, 0600) == 0 && ftruncate(fd, BLOCK_FILE_SIZE) == 0) {
            p = map_file(fd);
        }
        uint16_t rc = p != nullptr ? uint16_t{DOS_OK} : dos_error_from_errno(errno);
        close(fd);
        if (p == nullptr) {
            unlink(name.c_str());
            if (!shared_dir) rmdir(fallback_dir(v).c_str());
            return rc;
        }
        std::memcpy(p, SIGNATURE, 9);
        const uint32_t size = BLOCK_SIZE;
        for (int i = 0; i < 4; ++i) p[9 + i] = static_cast<uint8_t>(size >> (8 * i));
        *value = v;
        *block = p;
        return DOS_OK;
    }
    return DOS_EEXISTS;
}

uint8_t* block_file_attach(uint32_t value) {
    if (!dir_is_private(dir_of(value).c_str())) return nullptr;
    std::string name = block_file_name(value);
    int fd = open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    uint8_t* p = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0600 &&
        st.st_size == static_cast<off_t>(BLOCK_FILE_SIZE)) {
        p = map_file(fd);
    }
    close(fd);
    if (p != nullptr && !block_has_signature(p)) {
        munmap(p, BLOCK_FILE_SIZE);
        p = nullptr;
    }
    return p;
}

uint16_t block_file_remove(uint32_t value) {
    const std::string dir = dir_of(value);
    if (!dir_is_private(dir.c_str())) return DOS_ENOPATH;
    if (unlink(block_file_name(value).c_str()) != 0) return dos_error_from_errno(errno);
    std::string shared;
    if (!runtime_dir(&shared)) rmdir(dir.c_str()); // the block's own directory goes with it
    return DOS_OK;
}
