#pragma once

#include <string>

// The sample CD's texts, all of our own making. Lines end in CR LF as on the CD.
namespace makecd::texts {

std::string tips();
std::string briefing();
std::string helpRtf();
std::string websites();

} // namespace makecd::texts
