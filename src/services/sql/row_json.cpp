/*
 * Turns the row a statement currently stands on into a JSON object keyed by column name, so the
 * last sqlite3_step must have returned SQLITE_ROW.
 */
#include "services/sql/row_json.hpp"

#include <cstdint>
#include <string>

namespace papyra::services::sql {
namespace {

nlohmann::json column_json(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The explicit length keeps text with a NUL byte inside it whole.
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        }
        case SQLITE_BLOB: {
            // An empty blob has no data pointer; the length comes after the pointer is taken.
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            // A blob becomes an array of byte values: x'01FF' gives [1,255], and an empty one
            // gives [].
            auto bytes = nlohmann::json::array();
            for (std::size_t i = 0; i < size; ++i) bytes.push_back(data[i]);
            return bytes;
        }
        default:
            // What remains is SQL NULL, which becomes JSON null, so the key is still present.
            return nullptr;
    }
}

}  // namespace

nlohmann::json row_json(sqlite3_stmt* statement) {
    auto row = nlohmann::json::object();
    const int columns = sqlite3_column_count(statement);
    // Columns that share a name share one key, and the rightmost wins: for 1 AS id, 2 AS id the
    // object holds just id 2.
    for (int column = 0; column < columns; ++column)
        row[sqlite3_column_name(statement, column)] = column_json(statement, column);
    return row;
}

}  // namespace papyra::services::sql
