#pragma once

#include "launcher/core/places.h"

namespace launcher::app {

// This run's places from HOME (else the password database), XDG_CONFIG_HOME, XDG_DATA_HOME,
// GRIMVALE_SYSTEM_ROOT, PATH, GRIMVALE_ENGINE, GRIMVALE_QUAKE_ROOTS, USER and
// GRIMVALE_MEDIA_ROOTS, a relative settings folder taken from the current folder. Read once
// in main, before the CD's folder is entered.
core::Places placesFromEnvironment();

} // namespace launcher::app
