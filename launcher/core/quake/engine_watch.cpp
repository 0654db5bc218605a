#include "launcher/core/quake/engine_watch.h"

#include <QString>

#include <thread>

namespace launcher::core::quake {
namespace {

// A status line holds about forty characters; the command line gets a little more.
constexpr qsizetype kMaxLineLength = 200;

// The line as a terminal would show its last state: a carriage return starts it anew, an
// escape sequence (colours, cursor moves) shows nothing, other control characters are blanks.
QString visibleText(std::string_view line) {
    while (line.ends_with('\r')) // a CR LF line end
        line.remove_suffix(1);
    if (size_t cr = line.rfind('\r'); cr != std::string_view::npos)
        line.remove_prefix(cr + 1);
    const QString decoded = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    QString shown;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == u'\x1b') {
            // CSI: ESC [ parameters final-byte; others: ESC intermediate-bytes final-byte.
            const bool csi = i + 1 < decoded.size() && decoded[i + 1] == u'[';
            i += csi ? 2 : 1;
            const QChar firstFinal = csi ? u'@' : u'0';
            while (i < decoded.size() && !(decoded[i] >= firstFinal && decoded[i] <= u'~'))
                ++i;
            continue;
        }
        shown += c.isPrint() ? c : QChar(u' ');
    }
    return shown.simplified();
}

} // namespace

std::string engineErrorLine(std::string_view output, int exitStatus) {
    while (!output.empty()) {
        const size_t lineEnd = output.find_last_not_of('\n');
        if (lineEnd == std::string_view::npos)
            break;
        output = output.substr(0, lineEnd + 1);
        const size_t start = output.rfind('\n');
        const std::string_view line = start == std::string_view::npos ? output : output.substr(start + 1);
        QString shown = visibleText(line);
        if (!shown.isEmpty()) {
            if (shown.size() > kMaxLineLength)
                shown = shown.left(kMaxLineLength - 3) + "...";
            return shown.toStdString();
        }
        output = start == std::string_view::npos ? std::string_view() : output.substr(0, start);
    }
    return exitStatus > 128 ? "ended by signal " + std::to_string(exitStatus - 128)
                            : "ended with status " + std::to_string(exitStatus);
}

EngineWatch::EngineWatch(std::unique_ptr<common::WatchedProgram> program, std::chrono::milliseconds window)
    : program_(std::move(program)), end_(Clock::now() + window) {}

std::optional<EngineVerdict> EngineWatch::check() {
    if (verdict_)
        return verdict_;
    if (!program_)
        return verdict_ = EngineVerdict{};
    if (std::optional<int> status = program_->exitStatus()) {
        if (*status != 0)
            verdict_ = EngineVerdict{true, engineErrorLine(program_->output(), *status)};
        else
            verdict_ = EngineVerdict{};
    } else if (Clock::now() >= end_) {
        verdict_ = EngineVerdict{};
    }
    if (verdict_)
        program_.reset();
    return verdict_;
}

EngineVerdict EngineWatch::wait() {
    for (;;) {
        if (std::optional<EngineVerdict> verdict = check())
            return *verdict;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace launcher::core::quake
