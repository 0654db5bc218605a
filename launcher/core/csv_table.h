#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core {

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
// kMaxCsvRows are dropped: the 8-bit cursor could never reach them.
inline constexpr size_t kMaxCsvRows = 255;
CsvContent parseCsv(std::string_view bytes);

// One table held in memory with an 8-bit row cursor. Texts are bytes as in the file.
class CsvTable {
  public:
    // Reads the whole file and replaces the held table; the cursor becomes 0. Throws
    // CsvError when the file cannot be read or is over kFileLimit (nothing is held then).
    void open(const std::filesystem::path& file);
    // 255 rows of 512 bytes are all that is read; the rest of a larger file is never used.
    static constexpr std::uintmax_t kFileLimit = 4 * 1024 * 1024;
    // Holds `content` as if read from a file named `name` (for tests and fuzzing).
    void assign(CsvContent content, std::string name = {});
    void close();

    bool isOpen() const { return open_; }
    // The field of `column` (header name, compared without regard to case) in the current
    // row; empty when there is no such column or at the end. Throws CsvError when the
    // current row is shorter than the column's position.
    std::string fieldByName(std::string_view column) const;
    bool eof() const { return cursor_ >= content_.rows.size(); }
    void next() { ++cursor_; } // wraps from 255 to 0, as the 8-bit cursor does
    void first() { cursor_ = 0; }
    // Moves to the first row whose `column` equals `value` exactly; at the end when none.
    void locate(std::string_view column, std::string_view value);

    uint8_t cursor() const { return cursor_; }
    const CsvContent& content() const { return content_; }

  private:
    CsvContent content_;
    std::string name_;
    uint8_t cursor_ = 0;
    bool open_ = false;
};

} // namespace launcher::core
