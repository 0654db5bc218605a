#pragma once

#include "launcher/core/catalogue/csv_table.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::catalogue {

// One level of the catalogue: the fields the launcher reads from its row, held by value, so
// that what another screen or command reads meanwhile cannot change them. A column the
// header lacks reads empty; a field the row is too short to hold throws CsvError when it
// is read, not when the file is loaded.
class LevelRow {
  public:
    LevelRow() = default; // every field empty: what a title the catalogue lacks reads
    LevelRow(const CsvTable& table, size_t row);

    const std::string& title() const { return field(Title); }
    const std::string& levelName() const { return field(LevelName); }
    const std::string& directory() const { return field(Directory); }
    const std::string& dirSize() const { return field(DirSize); }
    const std::string& authorFile() const { return field(AuthorFile); }
    const std::string& descFile() const { return field(DescFile); }
    const std::string& screenFile() const { return field(ScreenFile); }

  private:
    enum Field { Title, LevelName, Directory, DirSize, AuthorFile, DescFile, ScreenFile, FieldCount };
    const std::string& field(Field which) const;

    std::array<std::string, FieldCount> texts_;
    std::array<std::string, FieldCount> shortRowErrors_; // empty for a field the row holds
};

// Every row of `table`, in its order.
std::vector<LevelRow> levelRows(const CsvTable& table);

// The first row titled exactly `title`; null when none. A row met before it that is too
// short to hold a title throws CsvError.
const LevelRow* findLevel(const std::vector<LevelRow>& rows, std::string_view title);

} // namespace launcher::core::catalogue
