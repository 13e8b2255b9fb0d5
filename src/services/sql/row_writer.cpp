/*
 * Builds the JSON text of result rows by appending to one growing buffer. The constructor encodes
 * the column keys once, add_current_row() reuses them for whichever row the statement stands on,
 * and finish() gives up what is left. The caller steps the statement and keeps it alive, since the
 * writer holds only a plain pointer to it.
 */
#include "services/sql/row_writer.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/sql/json_string.hpp"

namespace papyra::services::sql {
namespace {

void append_integer(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

}  // namespace

RowWriter::RowWriter(sqlite3_stmt* statement, PieceSink full_piece)
    : statement_(statement), full_piece_(std::move(full_piece)), piece_("[") {
    const int count = sqlite3_column_count(statement);
    std::set<std::string_view> named;
    // Walking backwards lets the last of several equal names win, and inserting at the front
    // restores the column order: id, name, id keeps name (1), then id (2).
    for (int column = count - 1; column >= 0; --column) {
        const std::string_view name = sqlite3_column_name(statement, column);
        if (!named.insert(name).second) continue;
        std::string key;
        append_json_string(key, name);
        key += ':';
        columns_.emplace(columns_.begin(), column, std::move(key));
    }
}

bool RowWriter::add_current_row() {
    if (piece_.size() > 1) piece_ += ',';
    piece_ += '{';
    bool first = true;
    for (const auto& [column, key] : columns_) {
        if (!first) piece_ += ',';
        first = false;
        piece_ += key;
        write_column(column);
    }
    piece_ += '}';
    // Tested only after a whole row, so a row is never split and a piece may exceed the limit by
    // nearly one row.
    if (piece_.size() < kPieceSize) return true;
    std::string full = std::exchange(piece_, "[");
    if (!full_piece_) {
        full.erase(0, 1);
        pieces_.push_back(std::move(full));
        return true;
    }
    full += ']';
    return full_piece_(std::move(full));
}

void RowWriter::write_column(int column) {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            append_integer(piece_, sqlite3_column_int64(statement_, column));
            return;
        case SQLITE_FLOAT:
            // The library's own number format, so the figures read exactly as before.
            piece_ += nlohmann::json(sqlite3_column_double(statement_, column)).dump();
            return;
        case SQLITE_TEXT: {
            // The pointer is taken first because fetching the text may convert it, and the byte
            // count must describe the converted form. Passing the length keeps embedded NULs.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
            append_json_string(piece_, std::string_view(text, size));
            return;
        }
        case SQLITE_BLOB: {
            // An empty blob has no data pointer; the length comes after the pointer is taken.
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
            piece_ += '[';
            for (std::size_t i = 0; i < size; ++i) {
                if (i > 0) piece_ += ',';
                append_integer(piece_, data[i]);
            }
            piece_ += ']';
            return;
        }
        default:
            piece_ += "null";
    }
}

ipc::JsonArrayText RowWriter::finish() && {
    // A lone "[" means no row is waiting, so nothing is added. With a sink, this last short piece
    // is returned here, not handed over.
    if (piece_.size() > 1) pieces_.push_back(piece_.substr(1));
    return ipc::JsonArrayText{std::move(pieces_)};
}

}  // namespace papyra::services::sql
