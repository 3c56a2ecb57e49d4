#include "apps/menu/chain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "apps/menu/directories.h"
#include "platform/dos_path.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/forms/message_boxes.h"

namespace {

constexpr char DAMAGED_TEXT[] = "Chain File Damaged - Deleted Unread: ";
constexpr char NOT_PRIVATE_TEXT[] = "Chain File Ignored - Others May Write It: ";

// A length-prefixed text of a field of width bytes; false when its length
// byte says more than the field holds.
bool take_text(const uint8_t* at, size_t width, std::string* out) {
    if (at[0] > width - 1) return false;
    out->assign(reinterpret_cast<const char*>(at + 1), at[0]);
    return true;
}

// The whole file, opened without following a link; false when it is not a
// regular file of the user's own that only the user may write, or when it
// cannot be read.
enum class chain_read { none, refused, read, failed };

chain_read read_private(const std::string& linux_path, std::vector<uint8_t>* bytes) {
    const int fd = open(linux_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? chain_read::none : chain_read::refused;
    struct stat st {};
    chain_read result = chain_read::read;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
        result = chain_read::refused;
    } else {
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = chain_read::failed;
                break;
            }
            if (n == 0) break;
            bytes->insert(bytes->end(), buffer, buffer + n);
        }
    }
    close(fd);
    return result;
}

} // namespace

bool chain_decode(const std::vector<uint8_t>& b, chain_file_contents* out) {
    *out = chain_file_contents{};
    if (b.size() < CHAIN_FIXED_SIZE) return false;
    if (!take_text(&b[0], 80, &out->data_directory) || !take_text(&b[80], 80, &out->start_directory)) return false;
    std::memcpy(out->operator_bytes, &b[160], 8);
    if (out->operator_bytes[0] > 8) return false;
    out->level = b[168];
    const bool more = b[169] != 0;
    const size_t rest = b.size() - CHAIN_FIXED_SIZE;
    if (!more) return true;
    if (rest == 0 || rest % CHAIN_RECORD_SIZE != 0) return false;
    for (size_t at = CHAIN_FIXED_SIZE; at < b.size(); at += CHAIN_RECORD_SIZE) {
        run_chain_entry e;
        if (!take_text(&b[at], 80, &e.menu_file)) return false;
        e.menu = b[at + 80];
        if (!take_text(&b[at + 81], 81, &e.item_text)) return false;
        if (!take_text(&b[at + 162], 80, &e.directory)) return false;
        out->entries.push_back(e);
    }
    return true;
}

std::string run_chain_file_name() { return run.work_directory + "SAVCHAIN." + run_station_prefix(); }

void run_read_chain_file() {
    const std::string name = run_chain_file_name();
    std::string linux_path;
    if (dos_path_to_linux(name.c_str(), &linux_path) != DOS_OK) return;
    std::vector<uint8_t> bytes;
    const chain_read got = read_private(linux_path, &bytes);
    if (got == chain_read::none) return;
    if (got == chain_read::refused) {
        ut::msg_alert(ut::pstr(std::string(NOT_PRIVATE_TEXT) + name));
        return;
    }
    chain_file_contents contents;
    const bool whole = got == chain_read::read && chain_decode(bytes, &contents);
    unlink(linux_path.c_str());
    if (!whole) {
        ut::msg_alert(ut::pstr(std::string(DAMAGED_TEXT) + name));
        return;
    }
    run.data_directory = contents.data_directory;
    run.saved_directory = contents.start_directory;
    if (ut::gv_current != nullptr) {
        std::memcpy(ut::gv_current + GV_OPERATOR, contents.operator_bytes, 8);
        ut::gv_current[GV_LEVEL] = contents.level > 9 ? 9 : contents.level;
    }
    for (const run_chain_entry& e : contents.entries) run.chain.push_back(e);
    if (!run.saved_directory.empty()) {
        run_change_directory(run.saved_directory);
        run.saved_directory.clear();
    }
}
