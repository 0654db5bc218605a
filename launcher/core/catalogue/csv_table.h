#pragma once

#include "common/medium/medium.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::catalogue {

// Raised for a row shorter than the header and for a file that cannot be read.
class CsvError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using CsvRow = std::vector<std::string>;

struct CsvContent {
    CsvRow header;
    std::vector<CsvRow> rows;
};

// Splits one line into fields: blanks (codes 1-32) and commas separate, double quotes
// group, a doubled quote inside quotes stands for one.
CsvRow splitCsvLine(std::string_view line);

// The whole file: lines end at CR (a LF right after it belongs to the line end), Ctrl-Z
// ends the file, a line keeps its first 512 bytes and a NUL ends its text. Rows past
// kMaxCsvRows are dropped: a catalogue names at most 255 levels.
inline constexpr size_t kMaxCsvRows = 255;
CsvContent parseCsv(std::string_view bytes);

// One table held in memory, its rows read by column name. Texts are bytes as in the file.
class CsvTable {
  public:
    // Reads the whole file and replaces the held table. Throws CsvError when the file
    // cannot be read or is over kFileLimit (nothing is held then).
    void open(const std::filesystem::path& file);
    // The same for a file of a medium, by its medium path.
    void open(const common::medium::Medium& medium, const std::string& path);
    // 255 rows of 512 bytes are all that is read; the rest of a larger file is never used.
    static constexpr std::uintmax_t kFileLimit = 4 * 1024 * 1024;
    // Holds `content` as if read from a file named `name` (for tests and fuzzing).
    void assign(CsvContent content, std::string name = {});
    void close();

    bool isOpen() const { return open_; }
    size_t rowCount() const { return content_.rows.size(); }
    // Where `column` (header name, compared without regard to case) stands in a row;
    // nothing when the header has no such column.
    std::optional<size_t> columnIndex(std::string_view column) const;
    // The text of the CsvError for reading `column` in row `row` (from 0), which is
    // shorter than the column's position.
    std::string shortRowMessage(size_t row, std::string_view column) const;

    const CsvContent& content() const { return content_; }

  private:
    CsvContent content_;
    std::string name_;
    bool open_ = false;
};

} // namespace launcher::core::catalogue
