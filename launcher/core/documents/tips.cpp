#include "launcher/core/documents/tips.h"

#include "launcher/core/cd_file.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace launcher::core::documents {
namespace {

constexpr size_t kBlock = 128;
constexpr char kCtrlZ = 26;

// Reads through a 128-byte read-ahead buffer and counts the full blocks fetched;
// the count is what decides which tip is shown.
class BlockReader {
  public:
    explicit BlockReader(std::string_view bytes) : bytes_(bytes) {}

    // The next byte, or -1 at the end of the readable text (a Ctrl-Z ends it).
    int peek() {
        if (pos_ >= bytes_.size())
            return -1;
        touch(pos_);
        char c = bytes_[pos_];
        return c == kCtrlZ ? -1 : static_cast<unsigned char>(c);
    }
    void advance() { ++pos_; }
    size_t blocksFetched() const { return fetched_ / kBlock; }

  private:
    void touch(size_t offset) {
        while (offset >= fetched_)
            fetched_ = std::min(fetched_ + kBlock, bytes_.size());
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    size_t fetched_ = 0;
};

std::string readLine(BlockReader& in) {
    std::string line;
    for (int c = in.peek(); c >= 0 && c != '\r'; c = in.peek()) {
        line += static_cast<char>(c);
        in.advance();
    }
    if (in.peek() == '\r') {
        in.advance();
        if (in.peek() == '\n') // this check alone may touch the next block
            in.advance();
    }
    return line;
}

std::mt19937& generator() {
    static std::mt19937 engine{0};
    return engine;
}

} // namespace

std::string chooseTipIn(std::string_view bytes, double r) {
    const size_t blocks = bytes.size() / kBlock;
    BlockReader in(bytes);
    std::string tip;
    if (blocks == 0) {
        // Too small to measure in blocks: show its first line rather than nothing.
        return readLine(in);
    }
    while (static_cast<double>(in.blocksFetched()) / static_cast<double>(blocks) < r) {
        if (in.peek() < 0)
            break; // a Ctrl-Z before the point: nothing further can be read
        tip = readLine(in);
    }
    return tip;
}

std::string chooseTip(double r, const common::medium::Medium& medium, std::string_view dataName) {
    const CdFile file = readCdFile(medium, dataName, kTipsFileLimit);
    if (file.failure == common::ReadFailure::tooLarge)
        throw TipsError("Cannot read file " + file.path + " (" + file.why + ")");
    if (!file) {
        // A file missing from a folder that is there is not found; a missing folder makes
        // the name itself invalid.
        const std::string_view folder =
            dataName.substr(0, std::min(dataName.find_last_of("\\/"), dataName.size()));
        const bool folderThere = folder.size() == dataName.size() || medium.resolve(folder).has_value();
        throw TipsError(folderThere ? "File not found" : "Invalid filename");
    }
    return chooseTipIn(file.bytes, r);
}

void randomizeFromClock() {
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    auto msSinceMidnight = duration_cast<milliseconds>(now).count() % (24LL * 3600 * 1000);
    generator().seed(static_cast<std::mt19937::result_type>(msSinceMidnight));
}

double randomFraction() {
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    double r = fraction(generator());
    return r < 1.0 ? r : 0.0;
}

} // namespace launcher::core::documents
