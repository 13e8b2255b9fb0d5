// Whole-file reads and writes of the generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace papyra::generator {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::filesystem::path& path);

// Leaves the file untouched when it already holds exactly these bytes, so
// that an unchanged table does not make the build recompile anything.
void write_file_if_changed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace papyra::generator
