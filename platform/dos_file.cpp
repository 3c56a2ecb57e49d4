#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/critical_error.h"
#include "platform/devices.h"
#include "platform/dos_fault_internal.h"
#include "platform/dos_file_info.h"
#include "platform/dos_path_internal.h"

// DOS handles are indexes into a table of our own. Each entry names a Linux
// descriptor; duplicates get descriptors of their own (fcntl F_DUPFD, never
// dup2, so no descriptor the process uses elsewhere is ever closed) that
// share one open file description. Region locks are Linux open-file-
// description locks: they belong to the open file, survive duplication, end
// with the last descriptor of it, and the kernel drops them when a process
// dies. The open file's list of held regions is shared by its handles.
//
// Share modes are kept as shared locks on marker bytes far past any data:
// every open says what it does (reads, writes) and what it denies, and a
// new open first looks for markers that refuse it. A short exclusive lock
// on a further byte makes the look-and-mark step atomic between stations.

namespace {

constexpr int64_t SHARE_BASE = int64_t{1} << 62;
constexpr int64_t MARK_READS = SHARE_BASE + 0;
constexpr int64_t MARK_WRITES = SHARE_BASE + 1;
constexpr int64_t MARK_DENIES_READ = SHARE_BASE + 2;
constexpr int64_t MARK_DENIES_WRITE = SHARE_BASE + 3;
constexpr int64_t MARK_GATE = SHARE_BASE + 4;

struct open_file {
    std::vector<std::pair<int64_t, int64_t>> held; // locked regions: offset, length
    // A regular file's position is kept here, shared by every handle of the
    // open file as DOS shares it between duplicates, and transfers go
    // through pread/pwrite at it: a read or write then costs no position
    // query or seek. Other files (FIFOs, terminals, devices opened by path)
    // move the descriptor's own position.
    bool regular = false;
    int64_t position = 0;
    // The open refuses every other open (compatibility or deny-all, its
    // marks in place): no other open file can hold a lock on it, so its
    // transfers skip the lock probe.
    bool sole = false;
    // Some region in `held` was taken as a shared lock (a descriptor opened
    // for reading only), which keeps only other stations' write locks out.
    bool shared_locks = false;
    // Bytes that, by the word of the program that opened the file, no
    // handle ever locks (dos_unlocked_range): transfers inside skip the
    // probe.
    int64_t unlocked_from = 0;
    int64_t unlocked_to = 0;
};

// Positions 0..this are checked with the kernel once per open (a file
// system may take fewer); a seek outside them asks the kernel each time.
constexpr int64_t POSITION_ALWAYS_VALID = 0x7FFFFFFF;

// A character device (printer port, NUL, CON) opened by name; closed when
// the last handle of it goes.
struct device_ref {
    dos_device* device = nullptr;
    ~device_ref() {
        if (device != nullptr) dos_device_close(device);
    }
};

struct handle_entry {
    bool used = false;
    int fd = -1;      // -1: the null device (AUX, PRN), or a named device
    std::shared_ptr<device_ref> named_device;
    bool owned = false; // the descriptor is ours to close
    bool device = false;
    bool can_read = false;
    bool can_write = false;
    int drive = 0;      // the file's drive, 0 = A, for the critical-error report
    std::shared_ptr<open_file> file;
};

struct handle_table {
    bool ready = false;
    std::array<handle_entry, DOS_MAX_HANDLES> entries;
};

handle_table g_handles;

void ensure_ready() {
    if (g_handles.ready) {
        return;
    }
    g_handles.ready = true;
    // 0 standard input, 1 standard output, 2 standard error, 3 AUX, 4 PRN.
    for (int h = 0; h < 5; ++h) {
        handle_entry& e = g_handles.entries[static_cast<size_t>(h)];
        e.used = true;
        e.device = true;
        e.fd = h < 3 ? h : -1;
        e.can_read = h != 1 && h != 2 && h != 4;
        e.can_write = h != 0;
    }
}

handle_entry* entry_of(int16_t handle) {
    ensure_ready();
    if (handle < 0 || handle >= DOS_MAX_HANDLES) {
        return nullptr;
    }
    handle_entry* e = &g_handles.entries[static_cast<size_t>(handle)];
    return e->used ? e : nullptr;
}

int16_t free_handle() {
    ensure_ready();
    for (int16_t h = 0; h < DOS_MAX_HANDLES; ++h) {
        if (!g_handles.entries[static_cast<size_t>(h)].used) {
            return h;
        }
    }
    return -1;
}

// Gives handle h a cleared entry, in use with the given access.
handle_entry& fresh_entry(int16_t h, bool can_read, bool can_write) {
    handle_entry& e = g_handles.entries[static_cast<size_t>(h)];
    e = handle_entry{};
    e.used = true;
    e.can_read = can_read;
    e.can_write = can_write;
    return e;
}

int ofd_lock(int fd, int cmd, short type, int64_t offset, int64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    return fcntl(fd, cmd, &fl);
}

// True when another open file holds a lock touching the region.
bool locked_by_other(int fd, int64_t offset, int64_t length) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        return false;
    }
    return fl.l_type != F_UNLCK;
}

// True when a transfer of the region cannot meet another open file's lock:
// the file refuses every other open, or this open file holds a write lock
// over the whole region (no other open file can hold any of it). Otherwise
// the kernel is asked.
bool free_of_others(const handle_entry& e, int64_t offset, uint32_t count) {
    if (!e.file) return false;
    if (e.file->sole) return true;
    if (offset >= e.file->unlocked_from && offset + count <= e.file->unlocked_to) return true;
    if (e.file->shared_locks) return false;
    for (const auto& [o, l] : e.file->held) {
        if (o <= offset && offset + count <= o + l) return true;
    }
    return false;
}

// Applies the share mode of a new open to fd: DOS_EACCESS when another open
// of the file refuses it (or it refuses one), else marks it (*marked: every
// mark it wanted is in place).
uint16_t claim_share(int fd, bool reads, bool writes, bool deny_read, bool deny_write, bool fd_writable,
                     bool* marked) {
    *marked = false;
    bool gated = fd_writable && ofd_lock(fd, F_OFD_SETLKW, F_WRLCK, MARK_GATE, 1) == 0;
    uint16_t rc = DOS_OK;
    if ((reads && locked_by_other(fd, MARK_DENIES_READ, 1)) ||
        (writes && locked_by_other(fd, MARK_DENIES_WRITE, 1)) ||
        (deny_read && locked_by_other(fd, MARK_READS, 1)) ||
        (deny_write && locked_by_other(fd, MARK_WRITES, 1))) {
        rc = DOS_EACCESS;
    } else {
        // A descriptor opened for writing only cannot hold shared locks; such
        // an open (rare: a file without read permission) goes unmarked.
        const std::pair<bool, int64_t> marks[] = {
            {reads, MARK_READS}, {writes, MARK_WRITES},
            {deny_read, MARK_DENIES_READ}, {deny_write, MARK_DENIES_WRITE}};
        *marked = gated;
        for (const auto& [wanted, offset] : marks) {
            if (wanted && ofd_lock(fd, F_OFD_SETLK, F_RDLCK, offset, 1) != 0) {
                *marked = false;
            }
        }
    }
    if (gated) {
        ofd_lock(fd, F_OFD_SETLK, F_UNLCK, MARK_GATE, 1);
    }
    return rc;
}

// The open file whose position a handle's transfers use, or null when they
// go through the descriptor's own position.
open_file* positioned(const handle_entry& e) {
    return e.file && e.file->regular && !e.device ? e.file.get() : nullptr;
}

off_t position_of(const handle_entry& e) {
    const open_file* at = positioned(e);
    return at != nullptr ? at->position : lseek(e.fd, 0, SEEK_CUR);
}

// A failure of the disk itself (write-protected, not ready, a read or write
// fault) raises a critical error before the call fails with its code, as on
// DOS; the handler only records it (it is always answered Fail).
uint16_t device_failure(uint16_t code, int drive, bool writing) {
    uint8_t critical = 0;
    switch (code) {
    case DOS_EWRITE_PROTECT: critical = CRIT_WRITE_PROTECT; break;
    case DOS_ENOT_READY: critical = CRIT_NOT_READY; break;
    case DOS_EWRITE_FAULT: critical = CRIT_WRITE_FAULT; break;
    case DOS_EREAD_FAULT: critical = CRIT_READ_FAULT; break;
    case DOS_EGENERAL: critical = CRIT_GENERAL_FAILURE; break;
    default: return code;
    }
    // AH: a disk error (bit 7 clear), bit 0 set for a write; AL: the drive.
    const uint16_t ax = static_cast<uint16_t>((writing ? 0x0100 : 0) | (drive & 0xFF));
    platform_critical_error(critical, ax, 0);
    return code;
}

uint16_t install(int fd, bool can_read, bool can_write, int drive, bool sole, int16_t* handle) {
    // A regular file keeps its position in the table when its file system
    // takes every position up to POSITION_ALWAYS_VALID (seeking there
    // succeeds); otherwise the kernel keeps and checks it.
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         lseek(fd, POSITION_ALWAYS_VALID, SEEK_SET) == POSITION_ALWAYS_VALID &&
                         lseek(fd, 0, SEEK_SET) == 0;
    int16_t h = free_handle();
    if (h < 0) {
        close(fd);
        return DOS_ETOOMANY;
    }
    handle_entry& e = fresh_entry(h, can_read, can_write);
    e.fd = fd;
    e.owned = true;
    e.drive = drive;
    e.file = std::make_shared<open_file>();
    e.file->regular = regular;
    e.file->sole = sole && regular;
    *handle = h;
    return DOS_OK;
}

bool has_wildcard(const char* path) {
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '*' || *p == '?') return true;
    }
    return false;
}

uint16_t resolve_file(const char* path, dos_parsed_path* parsed) {
    if (path == nullptr || *path == '\0' || has_wildcard(path)) {
        return DOS_ENOFILE;
    }
    return dos_path_parse_entry(path, parsed);
}

// Opens path for the given DOS access; the descriptor is read/write where
// the file allows it, so that region locks work on read-only handles too.
uint16_t open_descriptor(const std::string& path, bool reads, bool writes, int extra_flags, mode_t mode,
                         int* fd_out, bool* fd_writable) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | extra_flags, mode);
    *fd_writable = true;
    if (fd < 0 && (errno == EACCES || errno == EROFS) && extra_flags == 0 && !(reads && writes)) {
        fd = open(path.c_str(), (writes ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        *fd_writable = writes;
    }
    if (fd < 0) {
        // A symbolic link where a file is to be made is never followed.
        if (errno == ELOOP && (extra_flags & O_NOFOLLOW) != 0) return DOS_EACCESS;
        return dos_error_from_errno(errno);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return DOS_EACCESS;
    }
    *fd_out = fd;
    return DOS_OK;
}

// Opens a device named by a path; it never becomes a file. Reads of it
// find the end at once (NUL, and CON, whose keys come through the BIOS
// keyboard); writes go to the device.
uint16_t open_named_device(dos_device_id id, int16_t* handle) {
    int16_t h = free_handle();
    if (h < 0) {
        return DOS_ETOOMANY;
    }
    dos_device* device = nullptr;
    uint16_t rc = dos_device_open(id, &device);
    if (rc != DOS_OK) {
        return rc;
    }
    handle_entry& e = fresh_entry(h, true, true);
    e.device = true;
    e.named_device = std::make_shared<device_ref>();
    e.named_device->device = device;
    *handle = h;
    return DOS_OK;
}

// The mode of a file the suite makes: read and write for the owner and the
// practice's group (the data directory's group where it is setgid), never
// for others; the umask may take more away.
mode_t new_file_mode(uint16_t attributes) { return (attributes & DOS_ATTR_READ_ONLY) ? 0440 : 0660; }

// Makes a new file, or with truncate_existing opens the one at the name to
// be cut. A symbolic link at the name is refused, never followed, and a new
// file is made with O_EXCL, so nothing planted between a look and the make
// is written through.
uint16_t create_file(const char* path, uint16_t attributes, bool truncate_existing, int16_t* handle) {
    if (dos_device_id id = dos_device_from_path(path); id != DOS_DEVICE_NONE) {
        // A device is always there: only a plain create opens it.
        if (!truncate_existing) return DOS_EEXISTS;
        return open_named_device(id, handle);
    }
    dos_parsed_path parsed;
    uint16_t rc = resolve_file(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    int fd = -1;
    bool writable = false;
    bool existed = false;
    // A file removed between the two opens is made after all (one more try).
    for (int tries = 0; tries < 2; ++tries) {
        rc = open_descriptor(parsed.linux_path, true, true, O_CREAT | O_EXCL | O_NOFOLLOW,
                             new_file_mode(attributes), &fd, &writable);
        existed = rc == DOS_EEXISTS;
        if (!existed || !truncate_existing) break;
        rc = open_descriptor(parsed.linux_path, true, true, O_NOFOLLOW, 0, &fd, &writable);
        if (rc != DOS_ENOFILE) break;
    }
    if (rc != DOS_OK) {
        return rc == DOS_EEXISTS ? rc : device_failure(rc, parsed.drive, true);
    }
    // Compatibility mode, read/write. The file is cut only once the share
    // check passed: another station's open file is never truncated.
    bool marked = false;
    rc = claim_share(fd, true, true, true, true, writable, &marked);
    if (rc == DOS_OK && existed && ftruncate(fd, 0) != 0) {
        rc = device_failure(dos_error_from_errno(errno), parsed.drive, true);
    }
    if (rc != DOS_OK) {
        close(fd);
        return rc;
    }
    return install(fd, true, true, parsed.drive, marked, handle);
}

} // namespace

uint16_t dos_create(const char* path, uint16_t attributes, int16_t* handle) {
    return create_file(path, attributes, true, handle);
}

uint16_t dos_create_new(const char* path, uint16_t attributes, int16_t* handle) {
    return create_file(path, attributes, false, handle);
}

uint16_t dos_copy_permissions(int16_t handle, const char* model, uint16_t widest) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    dos_parsed_path parsed;
    if (e->fd < 0 || e->device || resolve_file(model, &parsed) != DOS_OK) {
        return DOS_OK;
    }
    struct stat st {};
    if (lstat(parsed.linux_path.c_str(), &st) != 0) {
        return DOS_OK; // no old file: the new one keeps the mode it was made with
    }
    if (S_ISLNK(st.st_mode)) {
        return DOS_EACCESS; // a link at the name is never replaced, nor written through
    }
    if (!S_ISREG(st.st_mode)) {
        return DOS_OK;
    }
    // The group first: a change of group may clear set-id bits. A group
    // this user is not in cannot be given; the new file then keeps its own.
    if (fchown(e->fd, static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) {
        return dos_error_from_errno(errno);
    }
    if (fchmod(e->fd, st.st_mode & widest & 0777) != 0) {
        return dos_error_from_errno(errno);
    }
    return DOS_OK;
}

uint16_t dos_open(const char* path, uint8_t mode, int16_t* handle) {
    uint8_t access = mode & 0x07;
    uint8_t share = mode & 0x70;
    if (access > DOS_ACCESS_READ_WRITE || share > DOS_SHARE_DENY_NONE || (mode & 0x08) != 0) {
        return DOS_EACCESS_CODE;
    }
    if (dos_device_id id = dos_device_from_path(path); id != DOS_DEVICE_NONE) {
        return open_named_device(id, handle);
    }
    dos_parsed_path parsed;
    uint16_t rc = resolve_file(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    bool reads = access != DOS_ACCESS_WRITE;
    bool writes = access != DOS_ACCESS_READ;
    // Compatibility mode keeps the file to this open, as between stations
    // on DOS: it refuses and is refused by every other open.
    bool deny_read = share == DOS_SHARE_COMPAT || share == DOS_SHARE_DENY_ALL || share == DOS_SHARE_DENY_READ;
    bool deny_write = share == DOS_SHARE_COMPAT || share == DOS_SHARE_DENY_ALL || share == DOS_SHARE_DENY_WRITE;
    int fd = -1;
    bool writable = false;
    rc = open_descriptor(parsed.linux_path, reads, writes, 0, 0, &fd, &writable);
    if (rc != DOS_OK) {
        return device_failure(rc, parsed.drive, writes);
    }
    bool marked = false;
    rc = claim_share(fd, reads, writes, deny_read, deny_write, writable, &marked);
    if (rc != DOS_OK) {
        close(fd);
        return rc;
    }
    return install(fd, reads, writes, parsed.drive, deny_read && deny_write && marked, handle);
}

uint16_t dos_close(int16_t handle) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    int rc = 0;
    if (e->named_device && e->named_device.use_count() == 1) {
        // The last handle of the device: a printer command that failed says so here.
        dos_device* device = std::exchange(e->named_device->device, nullptr);
        *e = handle_entry{};
        return dos_device_close(device);
    }
    if (e->owned && e->fd >= 0) {
        rc = close(e->fd);
    }
    *e = handle_entry{};
    return rc == 0 || errno == EINTR ? uint16_t{DOS_OK} : dos_error_from_errno(errno);
}

uint16_t dos_read(int16_t handle, void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    if (!e->can_read) {
        return DOS_EACCESS;
    }
    if (e->fd < 0) {
        return DOS_OK;
    }
    if (!e->device) {
        uint16_t fault = dos_fault_before_read();
        if (fault != DOS_OK) {
            return device_failure(fault, e->drive, false);
        }
        off_t pos = position_of(*e);
        if (count > 0 && pos >= 0 && !free_of_others(*e, pos, count) && locked_by_other(e->fd, pos, count)) {
            return DOS_ELOCK;
        }
    }
    auto* out = static_cast<unsigned char*>(buffer);
    open_file* at = positioned(*e);
    while (*done < count) {
        ssize_t n = at != nullptr ? pread(e->fd, out + *done, count - *done, at->position + *done)
                                  : read(e->fd, out + *done, count - *done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (*done > 0) break;
            return device_failure(dos_error_from_errno(errno), e->drive, false);
        }
        if (n == 0) break;
        *done += static_cast<uint32_t>(n);
        if (e->device) break; // a console read ends with its line
    }
    if (at != nullptr) at->position += *done;
    return DOS_OK;
}

uint16_t dos_write(int16_t handle, const void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    if (!e->can_write) {
        return DOS_EACCESS;
    }
    if (e->named_device) {
        return dos_device_write(e->named_device->device, buffer, count, done);
    }
    if (e->fd < 0) {
        *done = count;
        return DOS_OK;
    }
    uint32_t allowed = count;
    if (!e->device) {
        uint16_t fault = dos_fault_before_write(&allowed);
        if (fault != DOS_OK) {
            return device_failure(fault, e->drive, true);
        }
        off_t pos = position_of(*e);
        if (count > 0 && pos >= 0 && !free_of_others(*e, pos, count) && locked_by_other(e->fd, pos, count)) {
            return DOS_ELOCK;
        }
        if (count == 0) {
            // A write of no bytes sets the file's length to the position.
            if (pos < 0 || ftruncate(e->fd, pos) != 0) {
                return device_failure(dos_error_from_errno(errno), e->drive, true);
            }
            dos_fault_after_write();
            return DOS_OK;
        }
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    open_file* at = positioned(*e);
    while (*done < allowed) {
        ssize_t n = at != nullptr ? pwrite(e->fd, in + *done, allowed - *done, at->position + *done)
                                  : write(e->fd, in + *done, allowed - *done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // DOS reports a full disk as a short count, not as an error.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || *done > 0) break;
            return device_failure(dos_error_from_errno(errno), e->drive, true);
        }
        if (n == 0) break;
        *done += static_cast<uint32_t>(n);
    }
    if (at != nullptr) at->position += *done;
    if (!e->device) {
        dos_fault_after_write();
    }
    return DOS_OK;
}

uint16_t dos_seek(int16_t handle, int64_t offset, dos_seek_origin origin, int64_t* position) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    if (origin > DOS_SEEK_END) {
        return DOS_EINVAL_FUNCTION;
    }
    if (e->fd < 0 || e->device) {
        if (position != nullptr) *position = 0;
        return DOS_OK;
    }
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    open_file* at = positioned(*e);
    off_t pos = -1;
    if (at == nullptr) {
        pos = lseek(e->fd, offset, whence[origin]);
    } else if (origin == DOS_SEEK_END) {
        pos = lseek(e->fd, offset, SEEK_END); // the kernel knows the length
    } else {
        int64_t target = offset;
        if (origin == DOS_SEEK_CUR && __builtin_add_overflow(at->position, offset, &target)) {
            errno = EINVAL; // as the kernel answers a position past the largest
        } else if (target >= 0 && target <= POSITION_ALWAYS_VALID) {
            pos = target;
        } else {
            pos = lseek(e->fd, target, SEEK_SET); // the filesystem's own verdict
        }
    }
    if (pos < 0) {
        return dos_error_from_errno(errno);
    }
    if (at != nullptr) at->position = pos;
    if (position != nullptr) *position = pos;
    return DOS_OK;
}

uint16_t dos_dup(int16_t handle, int16_t* copy) {
    if (entry_of(handle) == nullptr) {
        return DOS_EHANDLE;
    }
    int16_t h = free_handle();
    if (h < 0) {
        return DOS_ETOOMANY;
    }
    uint16_t rc = dos_force_dup(handle, h);
    if (rc == DOS_OK) {
        *copy = h;
    }
    return rc;
}

uint16_t dos_force_dup(int16_t handle, int16_t target) {
    handle_entry* source = entry_of(handle);
    if (source == nullptr || target < 0 || target >= DOS_MAX_HANDLES) {
        return DOS_EHANDLE;
    }
    if (target == handle) {
        return DOS_OK;
    }
    handle_entry copy = *source;
    if (source->fd >= 0) {
        // The lowest Linux descriptor that is free: never one in use.
        copy.fd = fcntl(source->fd, F_DUPFD_CLOEXEC, 0);
        if (copy.fd < 0) {
            return dos_error_from_errno(errno);
        }
        copy.owned = true;
    }
    if (g_handles.entries[static_cast<size_t>(target)].used) {
        dos_close(target);
    }
    g_handles.entries[static_cast<size_t>(target)] = std::move(copy);
    return DOS_OK;
}

uint16_t dos_lock(int16_t handle, int64_t offset, int64_t length, bool unlock) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    if (e->fd < 0 || e->device || !e->file) {
        return DOS_EINVAL_FUNCTION;
    }
    if (offset < 0 || length <= 0 || offset > SHARE_BASE - length) {
        return DOS_EDATA;
    }
    auto& held = e->file->held;
    if (unlock) {
        for (size_t i = 0; i < held.size(); ++i) {
            if (held[i].first == offset && held[i].second == length) {
                if (ofd_lock(e->fd, F_OFD_SETLK, F_UNLCK, offset, length) != 0) {
                    return dos_error_from_errno(errno);
                }
                held.erase(held.begin() + static_cast<long>(i));
                return DOS_OK;
            }
        }
        return DOS_ELOCK;
    }
    for (const auto& [o, l] : held) {
        if (offset < o + l && o < offset + length) {
            return DOS_ELOCK; // DOS refuses a region that overlaps one already held
        }
    }
    int rc = ofd_lock(e->fd, F_OFD_SETLK, F_WRLCK, offset, length);
    if (rc != 0 && errno == EBADF) {
        // A descriptor that could only be opened for reading takes a shared
        // lock, which still keeps every other station's lock out.
        rc = ofd_lock(e->fd, F_OFD_SETLK, F_RDLCK, offset, length);
        if (rc == 0) e->file->shared_locks = true;
    }
    if (rc != 0) {
        return errno == EAGAIN || errno == EACCES ? uint16_t{DOS_ELOCK} : dos_error_from_errno(errno);
    }
    held.emplace_back(offset, length);
    return DOS_OK;
}

uint16_t dos_unlocked_range(int16_t handle, int64_t from, int64_t to) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    if (!e->file) {
        return DOS_EINVAL_FUNCTION;
    }
    e->file->unlocked_from = from;
    e->file->unlocked_to = to;
    return DOS_OK;
}

uint16_t dos_commit(int16_t handle) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    if (e->fd < 0 || e->device) {
        return DOS_OK;
    }
    if (fsync(e->fd) != 0 && errno != EINVAL) {
        return dos_error_from_errno(errno);
    }
    return DOS_OK;
}

uint16_t dos_delete(const char* path) {
    dos_parsed_path parsed;
    uint16_t rc = resolve_file(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    struct stat st {};
    if (lstat(parsed.linux_path.c_str(), &st) != 0) {
        return dos_error_from_errno(errno);
    }
    if (S_ISDIR(st.st_mode) || access(parsed.linux_path.c_str(), W_OK) != 0) {
        return DOS_EACCESS; // directories and read-only files are not deleted
    }
    if (unlink(parsed.linux_path.c_str()) != 0) {
        return dos_error_from_errno(errno);
    }
    return DOS_OK;
}

uint16_t dos_rename(const char* from, const char* to) {
    dos_parsed_path a;
    dos_parsed_path b;
    uint16_t rc = resolve_file(from, &a);
    if (rc != DOS_OK) {
        return rc;
    }
    rc = resolve_file(to, &b);
    if (rc != DOS_OK) {
        return rc;
    }
    if (a.drive != b.drive) {
        return DOS_EDEVICE;
    }
    if (!a.last_exists) {
        return DOS_ENOFILE;
    }
    // DOS never renames over an existing file; link-then-unlink would not
    // work for directories, so the check is made first.
    if (b.last_exists && a.linux_path != b.linux_path) {
        return DOS_EACCESS;
    }
    if (rename(a.linux_path.c_str(), b.linux_path.c_str()) != 0) {
        return dos_error_from_errno(errno);
    }
    return DOS_OK;
}

uint16_t dos_file_length(int16_t handle, int64_t* length) {
    handle_entry* e = entry_of(handle);
    if (e == nullptr) {
        return DOS_EHANDLE;
    }
    *length = 0;
    if (e->fd < 0 || e->device) {
        return DOS_OK;
    }
    struct stat st {};
    if (fstat(e->fd, &st) != 0) {
        return dos_error_from_errno(errno);
    }
    *length = st.st_size;
    return DOS_OK;
}

bool dos_handle_is_open(int16_t handle) { return entry_of(handle) != nullptr; }
