// Any bytes through the rich-text reader and into a text document.
#include "launcher/core/rtf/rtf_reader.h"
#include "launcher/core/rtf/rtf_render.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto doc = launcher::core::rtf::parse(bytes);
    (void)doc.plainText();
    QTextDocument out;
    launcher::core::rtf::render(doc, out);
    return 0;
}
