#include "utilrt/engine/open_files.h"

#include <algorithm>
#include <vector>

#include "engine/engine_state.h"

namespace ut {

namespace {

struct open_file {
    rec_file_block* file;    // the data file, or the index's file part
    idx_file_block* index;   // null for a data file
};

std::vector<open_file>& noted() {
    static std::vector<open_file> files;
    return files;
}

void note(rec_file_block* file, idx_file_block* index) {
    if (!eng_ok || eng_error_latched != 0 || file->handle < 0) return;
    eng_note_closed(index != nullptr ? static_cast<const void*>(index) : file);
    noted().push_back({file, index});
}

}  // namespace

void eng_note_open(rec_file_block* file) { note(file, nullptr); }
void eng_note_open(idx_file_block* index) { note(&index->file, index); }

void eng_note_closed(const void* block) {
    auto& files = noted();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [block](const open_file& f) {
                                   return f.file == block || (f.index != nullptr && f.index == block);
                               }),
                files.end());
}

int eng_open_files() {
    int n = 0;
    for (const open_file& f : noted())
        if (f.file->handle >= 0) ++n;
    return n;
}

void eng_close_open_files() {
    // Taken out of the list first: a close that fails ends in the fatal
    // report, which must not find the list half walked.
    std::vector<open_file> files;
    files.swap(noted());
    std::stable_partition(files.begin(), files.end(), [](const open_file& f) { return f.index != nullptr; });
    for (const open_file& f : files) {
        if (f.file->handle < 0) continue;
        eng_error_latched = 0;
        if (f.index != nullptr) {
            ::idx_close(f.index);
        } else {
            ::rec_close_file(f.file);
        }
    }
}

}  // namespace ut
