// Writes the C++ source that defines the embedded asset table and the page
// scripts.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/asset_table_generator/files.hpp"

namespace papyra::generator {

struct CompressedAsset {
    std::string key;
    Bytes compressed;
};

struct PageHashList {
    std::string key;
    std::vector<std::string> hashes;
};

struct PageScriptSource {
    std::string name;
    Bytes source;
};

struct TableContent {
    std::vector<CompressedAsset> assets;  // sorted by key
    std::vector<std::string> csp_script_hashes;
    std::vector<PageHashList> page_hashes;
    std::vector<PageScriptSource> page_scripts;
};

// The bytes go into files of a folder beside `out` ("<stem>.blobs"), named by
// their digest, and the source pulls them in with the assembler's .incbin:
// compiling stays fast however large the interface is, and any change of a
// file changes the source text, so the build recompiles it.
void write_generated_source(const TableContent& content, const std::filesystem::path& out);

}  // namespace papyra::generator
