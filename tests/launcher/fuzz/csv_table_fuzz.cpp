// The catalogue file as the table reader sees it: parse, then walk and search the level
// rows the way the catalogue, the installer and the run screen do.
#include "launcher/core/csv_table.h"
#include "launcher/core/level_row.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace launcher::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CsvTable table;
    table.assign(parseCsv(bytes));
    if (table.rowCount() > kMaxCsvRows)
        __builtin_trap();
    const std::vector<LevelRow> rows = levelRows(table);
    if (rows.size() != table.rowCount())
        __builtin_trap();
    std::string lastTitle;
    for (const LevelRow& row : rows) {
        try {
            lastTitle = row.title();
            row.dirSize();
        } catch (const CsvError&) {
        }
    }
    try {
        if (const LevelRow* found = findLevel(rows, lastTitle)) {
            if (found->title() != lastTitle)
                __builtin_trap();
            found->directory();
        }
    } catch (const CsvError&) {
    }
    return 0;
}
