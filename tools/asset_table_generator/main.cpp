// asset_table_generator --dist DIR --out FILE.cpp [page-script.js ...]
//
// Compresses every file of the built interface into the asset table, hashes
// the shell's page scripts for the content security policy, finds the inline
// scripts and styles of each HTML page, and writes the C++ source that
// defines the table and the page scripts.
#include <algorithm>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/asset_table_generator/brotli_compress.hpp"
#include "tools/asset_table_generator/digest.hpp"
#include "tools/asset_table_generator/dist_files.hpp"
#include "tools/asset_table_generator/generated_source.hpp"
#include "tools/asset_table_generator/inline_blocks.hpp"

namespace papyra::generator {
namespace {
namespace fs = std::filesystem;

// Works in three steps: the command line becomes an Arguments, table_content turns the files it
// names into one TableContent held in memory, and write_generated_source receives that together
// with the output path. A problem in the first two steps is thrown as an exception that main
// prints before exiting with 1, so the writing step is not reached with partial content.
constexpr std::string_view kEntryDocument = "/index.html";

struct Arguments {
    fs::path dist;
    fs::path out;
    std::vector<fs::path> page_scripts;
};

Arguments parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--dist" || argument == "--out") {
            // Checked before the ++i below, so the value is read from a real argument. If an
            // option is repeated, the last value wins.
            if (i + 1 == argc) throw std::runtime_error(std::string(argument) + " needs a value");
            (argument == "--dist" ? arguments.dist : arguments.out) = argv[++i];
        } else if (argument.starts_with("--")) {
            throw std::runtime_error("unknown option " + std::string(argument));
        } else {
            arguments.page_scripts.emplace_back(argument);
        }
    }
    // An empty value, as in --dist "", counts as missing too. Page scripts may be left out.
    if (arguments.dist.empty() || arguments.out.empty()) {
        throw std::runtime_error("usage: asset_table_generator --dist DIR --out FILE.cpp [page-script.js ...]");
    }
    return arguments;
}

bool is_html(std::string_view key) { return key.ends_with(".html") || key.ends_with(".htm"); }

// Hashes each block exactly as it stands between its tags, whitespace included, because a browser
// hashes that same text when it checks the policy. The result keeps document order and is empty
// for a page without inline blocks.
std::vector<std::string> page_hashes(const Bytes& html) {
    std::vector<std::string> hashes;
    const std::string_view text(reinterpret_cast<const char*>(html.data()), html.size());
    for (const auto& block : inline_script_and_style_contents(text)) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
        hashes.push_back(csp_hash_source(std::span<const std::uint8_t>(bytes, block.size())));
    }
    return hashes;
}

TableContent table_content(const Arguments& arguments) {
    TableContent content;
    for (const auto& file : list_dist_files(arguments.dist)) {
        const Bytes bytes = read_file(file.path);
        // Hashing needs the uncompressed bytes. A page without inline blocks still gets an entry,
        // with an empty list.
        if (is_html(file.key)) content.page_hashes.push_back({file.key, page_hashes(bytes)});
        content.assets.push_back({file.key, brotli_compress(bytes)});
    }
    // Keys start with a slash, so only an index.html at the top of the tree matches;
    // "/help/index.html" does not.
    const bool has_entry_document = std::any_of(content.assets.begin(), content.assets.end(),
                                                [](const CompressedAsset& asset) { return asset.key == kEntryDocument; });
    if (!has_entry_document) throw std::runtime_error(arguments.dist.string() + " has no index.html");

    for (const auto& path : arguments.page_scripts) {
        Bytes source = read_file(path);
        // The hash must be taken before source is moved from on the next line. Both lists grow
        // together, so the hash at index i belongs to the page script at index i.
        content.csp_script_hashes.push_back(csp_hash_source(source));
        // Only the last path component is kept: "web/boot.js" is stored as "boot.js".
        content.page_scripts.push_back({path.filename().string(), std::move(source)});
    }
    return content;
}

}  // namespace
}  // namespace papyra::generator

int main(int argc, char** argv) {
    try {
        const auto arguments = papyra::generator::parse_arguments(argc, argv);
        papyra::generator::write_generated_source(papyra::generator::table_content(arguments), arguments.out);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "asset_table_generator: " << error.what() << "\n";
        return 1;
    }
}
