#pragma once

#include "common/medium/medium.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace launcher::core::documents {

// A failure to open the tips file, with the system's wording for the user.
class TipsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One-line tips: a file over this size is refused.
inline constexpr std::uintmax_t kTipsFileLimit = 1024 * 1024;
inline constexpr std::string_view kTipsFile = "text\\tips.txt";

// Picks the tip of the medium's tips file being read when a point r (0 <= r < 1) of it is reached,
// the file measured in 128-byte read-ahead blocks: a tip is shown in proportion to
// the block starts it holds. Throws TipsError "File not found" / "Invalid filename" (its
// folder is missing too; also a file the medium fails to read is not found), or
// "Cannot read file ..." for a file over kTipsFileLimit.
std::string chooseTip(double r, const common::medium::Medium& medium, std::string_view dataName = kTipsFile);

// The pure selection over the file's bytes, for tests and fuzzing.
std::string chooseTipIn(std::string_view bytes, double r);

// The launcher's one random generator, reseeded from the time of day.
void randomizeFromClock();
double randomFraction();

} // namespace launcher::core::documents
