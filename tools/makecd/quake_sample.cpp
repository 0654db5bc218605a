// The sample Quake installs: OUTDIR/quake as Linux players have it (id1 with pak0.pak and
// pak1.pak, no quake.exe), OUTDIR/dosquake as before (quake.exe beside id1), and
// OUTDIR/engine/quakespasm, a stand-in engine. Both programs record how they were started.
#include "tools/makecd/makecd.h"
#include "tools/makecd/quake_files.h"

namespace fs = std::filesystem;

namespace makecd {
namespace {

// Appends "args: …" and "cwd: …" to LOG (beside the script when relative).
std::string recordingScript(const std::string& what, const std::string& log) {
    return "#!/bin/sh\n"
           "# Stands in for " +
           what +
           ": records the Qt platform it was given, its arguments and the folder it was started in.\n"
           "log=\"$(cd \"$(dirname \"$0\")\" && pwd)/" +
           log +
           "\"\n"
           "printf 'qt: %s\\n' \"${QT_QPA_PLATFORM-unset}\" >> \"$log\"\n"
           "printf 'args:' >> \"$log\"\n"
           "for a in \"$@\"; do printf ' %s' \"$a\" >> \"$log\"; done\n"
           "printf '\\ncwd: %s\\n' \"$(pwd)\" >> \"$log\"\n";
}

void writeProgram(const fs::path& file, const std::string& script) {
    writeFile(file, script);
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

void generateQuake(const fs::path& out) {
    writeFile(out / "quake" / "id1" / "pak0.pak", quake::samplePak0());
    writeFile(out / "quake" / "id1" / "pak1.pak", quake::samplePak1());

    writeFile(out / "dosquake" / "id1" / "pak0.pak", quake::samplePak0());
    writeFile(out / "dosquake" / "id1" / "pak1.pak", quake::samplePak1());
    writeProgram(out / "dosquake" / "quake.exe", recordingScript("Quake", "quake-runs.log"));

    writeProgram(out / "engine" / "quakespasm", recordingScript("a Quake engine", "engine-runs.log"));
}

} // namespace

MAKECD_GENERATOR("quake", generateQuake);

} // namespace makecd
