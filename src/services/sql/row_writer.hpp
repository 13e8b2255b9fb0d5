// The result rows of a statement written straight into the JSON text the
// page receives, without a document object per row: ten thousand pages are
// written in a fraction of the time, and the text is what gets sent anyway.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "ipc/invoke.hpp"

namespace papyra::services::sql {

// Each row is an object keyed by column name: INTEGER and REAL → numbers,
// TEXT → string, NULL → null, BLOB → array of byte values. Of columns that
// share a name the last one gives the value.
class RowWriter {
public:
    explicit RowWriter(sqlite3_stmt* statement);

    // Writes the statement's current row.
    void add_current_row();

    ipc::JsonArrayText finish() &&;

private:
    void write_column(int column);

    sqlite3_stmt* statement_;
    std::vector<std::pair<int, std::string>> columns_;  // index and its `"name":`
    std::string piece_;
    std::vector<std::string> pieces_;
};

}  // namespace papyra::services::sql
