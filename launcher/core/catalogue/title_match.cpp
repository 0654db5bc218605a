/*
 * Looks a typed title up among the catalogue's byte strings. Each pass tries the text as typed and
 * then its Windows-1252 form, so an exact match in either form beats one that ignores case. Only
 * when both passes fail are similar titles gathered.
 */
#include "launcher/core/catalogue/title_match.h"

#include "common/cp1252.h"
#include "launcher/core/text.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace launcher::core::catalogue {
namespace {

// The UTF-8 text as Windows-1252 bytes; nothing when a character has no such byte (or
// the text is not UTF-8), in which case only the bytes as typed can match.
std::optional<std::string> toCatalogueBytes(std::string_view typed) {
    const QString text = QString::fromUtf8(typed.data(), qsizetype(typed.size()));
    // fromUtf8 puts this character in place of malformed input; one typed on purpose is turned
    // down as well.
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    std::string bytes;
    for (char32_t c : text.toUcs4()) {
        auto byte = common::cp1252Byte(c);
        if (!byte)
            return std::nullopt;
        bytes.push_back(char(*byte));
    }
    return bytes;
}

// Levenshtein distance in bytes, keeping a single row of the table: "cat" to "cart" is 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which row[j - 1] has already overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

TitleMatch matchTitle(const std::vector<std::string>& titles, std::string_view typed) {
    std::vector<std::string> forms{std::string(typed)};
    if (auto bytes = toCatalogueBytes(typed); bytes && *bytes != typed)
        forms.push_back(*bytes);
    for (const std::string& form : forms)
        for (const std::string& title : titles)
            if (title == form)
                return {title, {}};
    for (const std::string& form : forms)
        for (const std::string& title : titles)
            if (equalNoCase(title, form))
                return {title, {}};
    TitleMatch none;
    // The last form is the converted one if it differs from the typed bytes, so distances count
    // catalogue bytes.
    const std::string wanted = lowerBytes(forms.back());
    for (const std::string& title : titles) {
        const std::string lower = lowerBytes(title);
        const bool contains = !wanted.empty() && lower.find(wanted) != std::string::npos;
        // The tolerance grows with length: 7 bytes allow 2 edits, 12 allow 3.
        if (contains || editDistance(lower, wanted) <= std::max<size_t>(2, wanted.size() / 4))
            none.near.push_back(title);
    }
    return none;
}

} // namespace launcher::core::catalogue
