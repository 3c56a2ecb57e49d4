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

bool block_file_session_dir(bool make, std::string* dir) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (xdg != nullptr && xdg[0] == '/' && dir_is_private(xdg)) {
        path = std::string(xdg) + "/qkgv";
    } else {
        path = "/tmp/qkgv-" + std::to_string(geteuid());
    }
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
    std::string dir;
    if (!block_file_session_dir(false, &dir)) {
        return std::string();
    }
    char name[16];
    std::snprintf(name, sizeof name, "gv-%08x", value);
    return dir + "/" + name;
}

bool block_has_signature(const uint8_t* block) {
    if (std::memcmp(block, SIGNATURE, 9) == 0) return true; // NUL-ended
    return block[0] == 8 && std::memcmp(block + 1, SIGNATURE, 8) == 0; // length-prefixed
}

uint16_t block_file_create(uint32_t* value, uint8_t** block) {
    std::string dir;
    if (!block_file_session_dir(true, &dir)) {
        return DOS_EACCESS;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t v = fresh_value();
        std::string name = block_file_name(v);
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return dos_error_from_errno(errno);
        uint8_t* p = nullptr;
        if (fchmod(fd, 0600) == 0 && ftruncate(fd, BLOCK_FILE_SIZE) == 0) {
            p = map_file(fd);
        }
        uint16_t rc = p != nullptr ? uint16_t{DOS_OK} : dos_error_from_errno(errno);
        close(fd);
        if (p == nullptr) {
            unlink(name.c_str());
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
    std::string name = block_file_name(value);
    if (name.empty()) return nullptr;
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
    std::string name = block_file_name(value);
    if (name.empty()) return DOS_ENOPATH;
    if (unlink(name.c_str()) != 0) return dos_error_from_errno(errno);
    return DOS_OK;
}
