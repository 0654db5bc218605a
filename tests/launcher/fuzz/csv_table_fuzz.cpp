// The catalogue file as the table reader sees it: parse, then walk and search the rows
// the way the catalogue, the installer and the run screen do.
#include "launcher/core/csv_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace launcher::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CsvTable table;
    table.assign(parseCsv(bytes));
    if (table.content().rows.size() > kMaxCsvRows)
        __builtin_trap();
    std::string lastTitle;
    int walked = 0;
    for (table.first(); !table.eof(); table.next()) {
        if (++walked > 256)
            __builtin_trap(); // a walk must end
        try {
            lastTitle = table.fieldByName("Title");
            table.fieldByName("DirSize");
        } catch (const CsvError&) {
        }
    }
    try {
        table.locate("Title", lastTitle);
        table.fieldByName("Directory");
    } catch (const CsvError&) {
    }
    return 0;
}
