/*
 * Draws, redraws and erases a single status line with a carriage return and an erase code, and
 * remembers in drawn_ whether there is one to erase.
 */
#include "launcher/cli/terminal.h"

#include "common/cp1252.h"

#include <QString>

namespace launcher::cli {

std::string titleForTerminal(std::string_view cp1252Bytes) {
    return common::cp1252ForTerminal(cp1252Bytes);
}

void TerminalFeedback::finish() {
    if (enabled_ && drawn_)
        err_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

void TerminalFeedback::draw() {
    if (!enabled_ || status_.empty())
        return;
    // Progress 37 gives 37 / 10 = 3 hashes and 7 dots. It must stay within 0 to 100, as neither
    // count may be negative.
    err_ << "\r\033[K" << titleForTerminal(status_) << " [" << std::string(size_t(progress_ / 10), '#')
         << std::string(size_t(10 - progress_ / 10), '.') << "]" << std::flush;
    drawn_ = true;
}

} // namespace launcher::cli
