#include "tools/makecd/launcher_texts.h"

#include <initializer_list>

namespace makecd::texts {
namespace {

std::string crlfLines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines)
        out += std::string(line) + "\r\n";
    return out;
}

} // namespace

std::string tips() {
    return crlfLines({
        "Crouch behind crates? There is no crouch. Keep moving instead.",
        "The nailgun is cheap on ammunition and kind to your aim.",
        "Grenades bounce: use walls to reach around corners.",
        "Rocket jumping costs health but saves long walks over lava.",
        "Listen for doors opening behind you after you take a key.",
        "Secret doors often sound hollow when you shoot them.",
        "Quad damage and the rocket launcher make short work of a Shambler, but do not stand too close.",
        "Fiends leap when they see you: step aside and let them land on nothing.",
        "Zombies only stay down when they are blown apart: gibs end them for good.",
        "Knights are slow. Backpedal and shoot.",
        "Biosuits let you swim in slime for thirty seconds; count them.",
        "The Pentagram makes you untouchable for a while, not invincible against falling into lava.",
        "Keep the shotgun for Grunts and dogs and save heavy ammunition for what needs it.",
        "Vores launch homing spikes: break line of sight to shake them off.",
        "Scrags fly: an open courtyard is their ground, a narrow corridor yours.",
        "Ogres lob grenades in arcs, so the closer you stand the safer you are from them.",
        "Press the use key? There is none: walk into buttons or shoot them.",
        "Some switches only answer to a bullet. If a button is out of reach, shoot it.",
        "A silver key opens silver doors, a gold key gold doors; neither is ever lost on death in a single "
        "level.",
        "Thunderbolt underwater? Only if you want to take the whole pool with you. Including yourself.",
        "Save the game often; the console command is save followed by a name.",
        "Bring down the console with the tilde key to type commands such as map and god.",
        "The skill console variable sets difficulty from 0 (easy) to 3 (nightmare) before a new map.",
        "Turn on mouse look with +mlook in your config and aim the way modern games let you.",
        "Each of the Grimvale levels has at least three secrets. The level end screen tells you how many you "
        "found.",
        "Health boxes with a yellow cross give more than the small ones; a megahealth slowly drains back to "
        "100.",
        "Enemies fight each other when one hurts another by accident: let them.",
        "The Grimvale marshes hide a path that never touches the water. Look for lanterns hanging low.",
        "If a lift will not come down, something is standing on it somewhere. Often that something is "
        "hungry.",
        "Spawns explode when killed. Do it from a distance, never in melee, and never with your back to a "
        "wall.",
        "Air bubbles mean an exit from the water is near. Drowning takes about twelve seconds after the air "
        "runs out.",
        "When a level seems to have no way forward, look up: Grimvale hides many of its exits in the "
        "ceiling, reached by lifts, by ledges or by a well-timed rocket jump from a crate.",
        "The Shambler shrugs off half of every explosion. Lightning and nails do full damage, so against one "
        "of them the thunderbolt is worth every cell you saved for it along the way.",
        "Rotfish count towards the kill total: a level is not cleared until the water is quiet too.",
        "Turn off the music with the console command cd off if you play from another disc.",
        "The old mill in Grimvale has a secret in its wheel; ride it all the way round.",
        "Fair warning: the last Grimvale level was built for skill 2. On nightmare it is something else "
        "entirely.",
    });
}

std::string briefing() {
    return crlfLines({
        "MISSION BRIEFING",
        "",
        "Forty days ago the valley of Grimvale went silent.",
        "The relay at Harrow Mill stopped answering at dusk,",
        "and the patrol sent to find out why came back",
        "as something that no longer needed to breathe.",
        "",
        "The survey team had found a gate under the old",
        "quarry: a ring of black stone older than the hills,",
        "cut with letters nobody could read. They opened it.",
        "",
        "What came through has settled in.",
        "",
        "The marsh villages are empty. The chapel at",
        "Low Cray burns with a light that gives no heat.",
        "The mine railway runs by itself at night,",
        "hauling loads nobody ordered to a pit nobody dug.",
        "",
        "Your orders are simple and unpleasant.",
        "",
        "Go in through the mill race at Harrow.",
        "Cross the marshes to Low Cray and take the chapel.",
        "Follow the railway down into the workings.",
        "Find the gate and close it, from whichever side",
        "you happen to be standing on at the time.",
        "",
        "You go alone. Every team of more than one",
        "has been heard fighting itself on the radio",
        "within the hour. We do not know why.",
        "We suspect the valley does.",
        "",
        "Supplies were dropped along the route before",
        "the weather closed in. Some of the drops were",
        "found by the other side first. Count your shells.",
        "",
        "The locals left notes for whoever came next.",
        "Read them. Most are warnings. A few are lies.",
        "",
        "No relief force is coming after you.",
        "If you fail, the quarry is to be flooded",
        "and the valley struck from every map.",
        "",
        "Good hunting.",
        "",
        "- Command, Eastern Survey Directorate",
    });
}

std::string helpRtf() {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0"
           "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\r\n"
           "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue160;}\r\n"
           "{\\*\\generator Grimvale sample writer}\r\n"
           "\\pard\\f0\\fs32\\b\\cf1 Grimvale Help\\cf0\\b0\\fs20\\par\r\n"
           "\\par\r\n"
           "\\fs24\\b Installing levels\\b0\\fs20\\par\r\n"
           "Press \\b Display Levels\\b0  on the main menu. Choose levels in the \\i Available Levels\\i0  "
           "list and press the single arrow, or press the double arrow to install them all. "
           "You can also drag levels from one list to the other.\\par\r\n"
           "\\par\r\n"
           "\\fs24\\b Playing\\b0\\fs20\\par\r\n"
           "Press \\b Run Quake\\b0 , pick a level and press the run button. Quake starts with:\\par\r\n"
           "{\\pard\\li360\\f1 quake -game grimvale +map \\i levelname\\i0\\par}\r\n"
           "\\pard\\par\r\n"
           "\\fs24\\b Tips\\b0\\fs20\\par\r\n"
           "{\\pntext\\f0 1.\\tab}Save often.\\par\r\n"
           "{\\pntext\\f0 2.\\tab}Look for secrets \\endash  every level has some.\\par\r\n"
           "{\\pntext\\f0 3.\\tab}Uninstall levels with the left arrows when you are done.\\par\r\n"
           "\\par\r\n"
           "\\cf2 Questions? Write to support@corvantis.example \\'96 we answer every letter.\\cf0\\par\r\n"
           "}\r\n";
}

std::string websites() {
    return crlfLines({
        "WEB SITES AND QUAKE EDITORS",
        "",
        "Corvantis on the web",
        "    http://www.corvantis.example/grimvale/",
        "",
        "Level design resources",
        "    http://mapping.quake.example/         tutorials and prefabs",
        "    http://www.entity-guide.example/      every entity explained",
        "",
        "Quake editors",
        "    Runestone Editor 2.1    a brush editor with 3-D preview",
        "    QuArK-like tools        see the resources above",
        "    BSP compilers           qbsp, light and vis, with every editor",
        "",
        "News and servers",
        "    http://news.quake.example/",
    });
}

} // namespace makecd::texts
