/*
 * Turns comma- or blank-separated bytes into a header and rows held in memory. Both open overloads
 * fetch the bytes, from disk or from a medium, pass them through parseCsv, which calls
 * splitCsvLine once per line, and hand the result to assign. Read failures surface as CsvError
 * before assign runs, so a failed open leaves the held table as it was. Callers find a column's
 * position with columnIndex and index the rows themselves.
 */
#include "launcher/core/catalogue/csv_table.h"

#include "common/files.h"
#include "launcher/core/text.h"

#include <cstring>

namespace launcher::core::catalogue {
namespace {

constexpr size_t kMaxLine = 512;
constexpr char kCtrlZ = 26;

// The unsigned cast keeps bytes from 128 up, such as accented letters, from comparing as negative.
// NUL is not a blank.
bool isBlank(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

} // namespace

// Blanks separate like commas, but only commas make empty fields: "a b" gives two fields, "a,,b"
// three with an empty middle one, and "a," ends in an empty field. A blank line gives an empty
// row.
CsvRow splitCsvLine(std::string_view line) {
    CsvRow row;
    size_t i = 0, n = line.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    if (i == n)
        return row;
    for (;;) {
        std::string field;
        if (i < n && line[i] == '"') {
            ++i;
            // A quote left open takes the rest of the line, commas included.
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            size_t start = i;
            // A quote met after the first character is ordinary text here.
            while (i < n && line[i] != ',' && !isBlank(line[i]))
                ++i;
            field.assign(line.substr(start, i - start));
        }
        row.push_back(std::move(field));
        skipBlanks();
        if (i == n)
            return row;
        if (line[i] == ',') {
            ++i;
            skipBlanks();
        }
    }
}

CsvContent parseCsv(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(kCtrlZ));
    size_t pos = 0;
    auto readLine = [&] {
        size_t end = bytes.find('\r', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        // Only the kept text is cut; pos still moves to the CR, so the excess never turns into
        // another row.
        std::string_view line = bytes.substr(pos, std::min(end - pos, kMaxLine));
        line = line.substr(0, line.find('\0'));
        pos = end;
        if (pos < bytes.size()) {
            ++pos;
            // A LF without a CR before it ends no line; splitCsvLine then takes it as a blank.
            if (pos < bytes.size() && bytes[pos] == '\n')
                ++pos;
        }
        return line;
    };
    CsvContent content;
    content.header = splitCsvLine(readLine());
    // A line end closing the file adds no row, but a blank line in between adds an empty one that
    // counts towards the limit.
    while (pos < bytes.size()) {
        // A catalogue names 255 levels at most: later rows are left unread.
        if (content.rows.size() == kMaxCsvRows)
            break;
        content.rows.push_back(splitCsvLine(readLine()));
    }
    return content;
}

void CsvTable::open(const std::filesystem::path& file) {
    common::FileBytes content = common::readWholeFile(file, kFileLimit);
    if (content.failure == common::ReadFailure::missing || content.failure == common::ReadFailure::unreadable)
        throw CsvError("Cannot open file " + file.string() + " (" + std::strerror(content.errorNumber) + ")");
    if (!content)
        throw CsvError("Cannot read file " + file.string() + " (" + common::describe(content, kFileLimit) +
                       ")");
    assign(parseCsv(content.bytes), file.string());
}

void CsvTable::open(const common::medium::Medium& medium, const std::string& path) {
    const std::optional<common::medium::Entry> entry = medium.entry(path);
    // Checked ahead of the read so that an oversized file gets describe()'s wording. A path
    // without an entry goes on to the read, whose MediumError is converted below.
    if (entry && entry->size > kFileLimit)
        throw CsvError("Cannot read file " + path + " (" +
                       common::describe(common::FileBytes{{}, common::ReadFailure::tooLarge, 0}, kFileLimit) +
                       ")");
    std::string bytes;
    try {
        bytes = common::medium::readWholeFile(medium, path, kFileLimit);
    } catch (const common::medium::MediumError& e) {
        throw CsvError("Cannot open file " + path + " (" + e.what() + ")");
    }
    assign(parseCsv(bytes), path);
}

void CsvTable::assign(CsvContent content, std::string name) {
    content_ = std::move(content);
    // parseCsv keeps this bound already; it matters for content passed in directly.
    if (content_.rows.size() > kMaxCsvRows)
        content_.rows.resize(kMaxCsvRows);
    name_ = std::move(name);
    open_ = true;
}

void CsvTable::close() {
    content_ = {};
    name_.clear();
    open_ = false;
}

std::optional<size_t> CsvTable::columnIndex(std::string_view column) const {
    const CsvRow& header = content_.header;
    // With duplicate header names the leftmost column wins.
    for (size_t index = 0; index < header.size(); ++index)
        if (equalNoCase(header[index], column))
            return index;
    return std::nullopt;
}

std::string CsvTable::shortRowMessage(size_t row, std::string_view column) const {
    // Rows count from 1 in the message and leave out the header: row 0 reads "Row 1".
    return "Row " + std::to_string(row + 1) + " of " + (name_.empty() ? std::string("the table") : name_) +
           " has no field " + std::string(column);
}

} // namespace launcher::core::catalogue
