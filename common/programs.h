#pragma once

#include "common/program_start.h"

// What each of the three programs says about itself on its command line; kept side by
// side so their usage texts agree with each other and with the manual pages.
namespace common::programs {

const ProgramInfo& launcher();
const ProgramInfo& demoBrowser();
const ProgramInfo& videoPlayer();

} // namespace common::programs
