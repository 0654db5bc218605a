#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::quake {

// Quake's skill levels, by the number its `skill` variable takes.
enum class Skill { easy = 0, normal = 1, hard = 2, nightmare = 3 };

inline constexpr std::array<Skill, 4> kSkills = {Skill::easy, Skill::normal, Skill::hard, Skill::nightmare};

// "Easy", "Normal", "Hard", "Nightmare".
std::string_view skillName(Skill skill);

// A skill as a user or the store writes it: its name in any case, or its number 0 to 3.
// Nothing for anything else.
std::optional<Skill> skillFromText(std::string_view text);

// What the engine is started with before the map: nothing for Normal (the engine's own
// default, so the start line stays as it always was), else "+skill N".
std::vector<std::string> skillArguments(Skill skill);

} // namespace launcher::core::quake
