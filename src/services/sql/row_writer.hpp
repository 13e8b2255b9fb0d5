// The result rows of a statement written straight into the JSON text the
// page receives, without a document object per row: ten thousand pages are
// written in a fraction of the time, and the text is what gets sent anyway.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "ipc/invoke.hpp"

namespace papyra::services::sql {

// Each row is an object keyed by column name: INTEGER and REAL → numbers,
// TEXT → string, NULL → null, BLOB → array of byte values. Of columns that
// share a name the last one gives the value.
//
// Rows are written in pieces of about kPieceSize. A full piece goes to the
// sink, when there is one, as soon as it is full: the text of a JSON array
// of its rows. The pieces not handed over are the result of finish().
class RowWriter {
public:
    static constexpr std::size_t kPieceSize = 512 * 1024;

    // Takes a full piece; false when nobody wants the rest of the rows.
    using PieceSink = std::function<bool(std::string piece)>;

    explicit RowWriter(sqlite3_stmt* statement, PieceSink full_piece = {});

    // Writes the statement's current row; false when the sink wants no more.
    bool add_current_row();

    ipc::JsonArrayText finish() &&;

private:
    void write_column(int column);

    sqlite3_stmt* statement_;
    PieceSink full_piece_;
    std::vector<std::pair<int, std::string>> columns_;  // index and its `"name":`
    std::string piece_;  // "[" and the rows so far, without the closing "]"
    std::vector<std::string> pieces_;  // kept pieces, without their brackets
};

}  // namespace papyra::services::sql
