#include "tools/asset_table_generator/files.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace papyra::generator {
namespace fs = std::filesystem;

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

void write_file_if_changed(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        const Bytes existing = read_file(path);
        if (std::equal(existing.begin(), existing.end(), bytes.begin(), bytes.end())) return;
    }
    // Written beside the target and renamed over it, so that an interrupted
    // run never leaves a half-written file that looks up to date.
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, path);
}

}  // namespace papyra::generator
