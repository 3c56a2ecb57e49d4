// qkfile: builds the suite's data files from plain text sources and prints
// them back as source.
//
//   qkfile build SOURCE OUTPUT   the kind of file comes from OUTPUT's extension
//   qkfile dump FILE             the source of FILE on standard output
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qkfile/kinds.h"

namespace {

int usage() {
    std::cerr << "usage: qkfile build SOURCE OUTPUT\n"
                 "       qkfile dump FILE\n"
                 "kinds by extension: " << qkf_kind_list() << "\n";
    return 2;
}

bool read_file(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
}

// The kind of file a path names, or null after saying that none has its
// extension.
const qkf_kind* kind_of(const std::string& path) {
    const qkf_kind* kind = qkf_kind_for(path);
    if (kind == nullptr)
        std::cerr << path << ": no kind of file has this extension (" << qkf_kind_list() << ")\n";
    return kind;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "build" && argc == 4) {
        const std::string source_path = argv[2], output_path = argv[3];
        const qkf_kind* kind = kind_of(output_path);
        if (kind == nullptr) return 2;
        std::string source;
        if (!read_file(source_path, &source)) {
            std::cerr << source_path << ": cannot be read\n";
            return 1;
        }
        std::vector<uint8_t> bytes;
        std::string error;
        if (!kind->build(source, &bytes, &error)) {
            std::cerr << source_path << ":" << error << "\n";
            return 1;
        }
        // Written beside the target and renamed, so a failed build leaves no half file.
        const std::string temporary = output_path + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::cerr << output_path << ": cannot be written\n";
                std::remove(temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), output_path.c_str()) != 0) {
            std::cerr << output_path << ": cannot be written\n";
            std::remove(temporary.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "dump" && argc == 3) {
        const std::string path = argv[2];
        const qkf_kind* kind = kind_of(path);
        if (kind == nullptr) return 2;
        std::string raw;
        if (!read_file(path, &raw)) {
            std::cerr << path << ": cannot be read\n";
            return 1;
        }
        const std::vector<uint8_t> bytes(raw.begin(), raw.end());
        std::string source, error;
        if (!kind->dump(bytes, &source, &error)) {
            std::cerr << path << ": " << error << "\n";
            return 1;
        }
        std::cout << source;
        return 0;
    }
    return usage();
}
