/*
 * Measures and writes out an array whose elements already are text.
 */
#include "ipc/invoke.hpp"

namespace papyra::ipc {

std::size_t JsonArrayText::text_size() const {
    // Two brackets and a comma between pieces: "1,2" and "3" take 2 + 1 + 4 = 7, as in "[1,2,3]".
    std::size_t size = 2 + (pieces.empty() ? 0 : pieces.size() - 1);
    for (const auto& piece : pieces) size += piece.size();
    return size;
}

std::string JsonArrayText::joined() const {
    std::string text;
    text.reserve(text_size());
    text += '[';
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += ',';
        text += pieces[i];
    }
    text += ']';
    return text;
}

}  // namespace papyra::ipc
