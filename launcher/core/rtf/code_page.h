#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>

namespace launcher::core::rtf {

// What Windows calls the code page of symbol fonts.
inline constexpr int kSymbolCodepage = 42;

// The Windows code page a font's character set stands for; `ansi` for the sets that
// mean "the document's own" (ANSI, default).
int codepageForCharset(int charset, int ansi);

// Decodes single- and multi-byte Windows code pages. Windows-1252 is decoded here; other
// code pages through the C library's converters, opened once per code page. A code page
// the system cannot convert is read as Windows-1252, and a byte that is not valid in its
// code page becomes U+FFFD.
class CodepageDecoders {
  public:
    CodepageDecoders();
    ~CodepageDecoders();
    CodepageDecoders(const CodepageDecoders&) = delete;
    CodepageDecoders& operator=(const CodepageDecoders&) = delete;

    QString decode(const std::string& bytes, int codepage);

  private:
    struct Converter;
    std::map<int, std::unique_ptr<Converter>> converters_;
};

} // namespace launcher::core::rtf
