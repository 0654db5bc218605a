#pragma once

#include <stdexcept>

namespace launcher::core::settings {

// A store that cannot be read, written or locked; the text is the user's, naming the file.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace launcher::core::settings
