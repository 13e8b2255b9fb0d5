/*
 * Gives each JSON value to the statement parameter that carries its number, choosing the SQLite
 * type from the JSON type. bind_parameters() looks up the index by name and bind_value() does the
 * typed call, whose failure is reported with the connection's message.
 */
#include "services/sql/parameter_binding.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace papyra::services::sql {
namespace {

int bind_value(sqlite3_stmt* statement, int index, const nlohmann::json& value) {
    if (value.is_null()) return sqlite3_bind_null(statement, index);
    if (value.is_boolean()) return sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
    // The library counts unsigned numbers as integers too, so they must be caught before the
    // signed case. 9223372036854775807 still binds as an integer; one more becomes a REAL.
    if (value.is_number_integer() && value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Beyond the 64-bit signed range only a REAL can hold the value.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return sqlite3_bind_double(statement, index, static_cast<double>(number));
        return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(number));
    }
    if (value.is_number_integer()) return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    if (value.is_number_float()) return sqlite3_bind_double(statement, index, value.get<double>());
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (value.is_binary()) {
        const auto& bytes = value.get_binary();
        return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    // Arrays and objects end here: [1, 2] is stored as the text [1,2]. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, which it must, since `text` is gone on return.
    const auto text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

Result<void> bind_parameters(sqlite3_stmt* statement, const nlohmann::json& values) {
    for (std::size_t position = 0; position < values.size(); ++position) {
        // Positions count from 0 and names from 1, so values[0] goes to "$1".
        const auto name = "$" + std::to_string(position + 1);
        const int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0) continue;
        if (bind_value(statement, index, values[position]) != SQLITE_OK)
            return make_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
    }
    return {};
}

}  // namespace papyra::services::sql
