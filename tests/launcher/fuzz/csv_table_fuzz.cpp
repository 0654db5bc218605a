// The catalogue file as the table reader sees it: parse, then walk and search the level
// rows the way the catalogue, the installer and the run screen do.
#include "launcher/core/catalogue/csv_table.h"
#include "launcher/core/catalogue/level_row.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace launcher::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    catalogue::CsvTable table;
    table.assign(catalogue::parseCsv(bytes));
    if (table.rowCount() > catalogue::kMaxCsvRows)
        __builtin_trap();
    const std::vector<catalogue::LevelRow> rows = catalogue::levelRows(table);
    if (rows.size() != table.rowCount())
        __builtin_trap();
    std::string lastTitle;
    for (const catalogue::LevelRow& row : rows) {
        try {
            lastTitle = row.title();
            row.dirSize();
        } catch (const catalogue::CsvError&) {
        }
    }
    try {
        if (const catalogue::LevelRow* found = catalogue::findLevel(rows, lastTitle)) {
            if (found->title() != lastTitle)
                __builtin_trap();
            found->directory();
        }
    } catch (const catalogue::CsvError&) {
    }
    return 0;
}
