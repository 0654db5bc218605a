/*
 * Copies the named columns of each table row into LevelRow objects, so they outlive the table. A
 * field missing from a short row is stored as an error text, which the accessor throws later.
 */
#include "launcher/core/catalogue/level_row.h"

namespace launcher::core::catalogue {
namespace {

// In the order of LevelRow's fields.
constexpr std::string_view kColumns[] = {"Title",      "LevelName", "Directory", "DirSize",
                                         "AuthorFile", "DescFile",  "ScreenFile"};

} // namespace

LevelRow::LevelRow(const CsvTable& table, size_t row) {
    const CsvRow& fields = table.content().rows.at(row);
    for (size_t i = 0; i < FieldCount; ++i) {
        std::optional<size_t> index = table.columnIndex(kColumns[i]);
        // Leaves both the text and the error empty, so the field reads as an empty string.
        if (!index)
            continue;
        if (*index < fields.size())
            texts_[i] = fields[*index];
        else
            shortRowErrors_[i] = table.shortRowMessage(row, kColumns[i]);
    }
}

const std::string& LevelRow::field(Field which) const {
    // shortRowMessage never returns an empty string, so a non-empty entry is enough to mark the
    // failure.
    if (!shortRowErrors_[which].empty())
        throw CsvError(shortRowErrors_[which]);
    return texts_[which];
}

std::vector<LevelRow> levelRows(const CsvTable& table) {
    std::vector<LevelRow> rows;
    rows.reserve(table.rowCount());
    for (size_t row = 0; row < table.rowCount(); ++row)
        rows.emplace_back(table, row);
    return rows;
}

// The result points into `rows` and dangles once that vector is changed or destroyed.
const LevelRow* findLevel(const std::vector<LevelRow>& rows, std::string_view title) {
    for (const LevelRow& row : rows)
        if (row.title() == title)
            return &row;
    return nullptr;
}

} // namespace launcher::core::catalogue
