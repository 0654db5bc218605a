/*
 * Turns a skill level into its display name, parses it back from text, and builds the engine's
 * start arguments; skillFromText accepts exactly the spellings that skillName returns.
 */
#include "launcher/core/quake/skill.h"

#include "common/text.h"

namespace launcher::core::quake {

std::string_view skillName(Skill skill) {
    switch (skill) {
    case Skill::easy:
        return "Easy";
    case Skill::normal:
        return "Normal";
    case Skill::hard:
        return "Hard";
    case Skill::nightmare:
        return "Nightmare";
    }
    return "Normal";
}

std::optional<Skill> skillFromText(std::string_view text) {
    // The number must be exactly one digit: "2" gives hard, while "02" and " 2" match nothing.
    for (Skill skill : kSkills)
        if (common::equalsIgnoringAsciiCase(text, skillName(skill)) ||
            text == std::string(1, char('0' + static_cast<int>(skill))))
            return skill;
    return std::nullopt;
}

std::vector<std::string> skillArguments(Skill skill) {
    if (skill == Skill::normal)
        return {};
    return {"+skill", std::to_string(static_cast<int>(skill))};
}

} // namespace launcher::core::quake
