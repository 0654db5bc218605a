#!/usr/bin/env bash
# Crafted media driven through the level commands without a display: each catalogue gets
# its message and status, the engine is never given a map name it could take as commands,
# and nothing but the game folder and the store changes (a listing of every entry with its
# size and time, taken before and after each command).
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
unset DISPLAY WAYLAND_DISPLAY
quake=$E2E_TMP/quake
game=$quake/Grimvale
engine=$E2E_TMP/engine/quakespasm
log=$E2E_TMP/engine/engine-runs.log
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
logs=$E2E_TMP/logs
mkdir -p "$logs"
export E2E_LOGS=$logs


# Every entry but the game folders, the store's folder and this script's own files.
listing() {
    find "$E2E_TMP" \( -path "$game" -o -path "$quake/grimvale" -o -path "$XDG_CONFIG_HOME" -o -path "$logs" \
        -o -path "$XDG_DATA_HOME/grimvale" -o -path "$XDG_RUNTIME_DIR" \) -prune -o -printf '%p %y %s %T@\n' | sort
}

# medium NAME CSV: a CD of its own holding levels.csv, made the current folder.
medium() {
    CASE=$1
    mkdir -p "$E2E_TMP/media/$1/levels"
    printf '%s\r\n' "Title,Directory,DirSize,LevelName" "$2" >"$E2E_TMP/media/$1/levels.csv"
    cd "$E2E_TMP/media/$1"
}

# refused STATUS MESSAGE ARGS...: the command ends with STATUS, says MESSAGE, changes nothing.
refused() {
    local status=$1 message=$2 before after
    shift 2
    before=$(listing)
    e2e_run "$status" "$@"
    [[ $ERR == *"$message"* ]] || e2e_fail "$CASE: '$message' not said: $ERR"
    [[ $OUT != *installed* ]] || e2e_fail "$CASE: said '$OUT'"
    after=$(listing)
    [ "$before" = "$after" ] || e2e_fail "$CASE: changed outside the game folder: $(diff <(echo "$before") <(echo "$after"))"
}

# The engine is remembered; a good level makes the game folder the cases then leave alone.
cd "$E2E_TMP/cd"
CASE=setup
e2e_run 0 --quake "$quake" --engine "$engine" --install "Harrow Mill"
[ -f "$game/maps/gv1.bsp" ] || e2e_fail "the sample level was not installed"

# Outside the CD: a folder and a file any catalogue could name.
mkdir -p "$E2E_TMP/outside"
echo secret >"$E2E_TMP/outside/secret.txt"
echo map >"$E2E_TMP/outside/evil.bsp"

# Map names that would reach the engine's console: refused at install, nothing copied.
while IFS='|' read -r name map; do
    medium "$name" "Crafted,crafted,10,$map"
    mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
    refused 1 "not one Quake can be given" --quake "$quake" --install Crafted
    [ ! -e "$game/maps/crafted.bsp" ] || e2e_fail "$CASE: copied"
done <<'CASES'
semicolon|gv1;echo INJECTED;quit
option|"gv1 +exec x"
quote|"gv1"";quit"
leading-dash|-gv1
dots|../../id1/gv1
CASES

# A line break inside a quoted map name.
medium line-break "Crafted,crafted,10,\"gv1
quit\""
mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
refused 1 "not one Quake can be given" --quake "$quake" --install Crafted

# DirSize is the row's claim: one beyond any disk, or no number at all, copies nothing.
while IFS='|' read -r name size message; do
    medium "$name" "Crafted,crafted,$size,crafted"
    mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
    refused 1 "$message" --quake "$quake" --install Crafted
    [ ! -e "$game/maps/crafted.bsp" ] || e2e_fail "$CASE: copied"
    ! grep -q '^\[Crafted\]' "$store" || e2e_fail "$CASE: recorded: $(cat "$store")"
done <<'CASES'
huge-size|9223372036854775807|Insufficient disk space
beyond-any-number|99999999999999999999999|not a valid integer value
no-number|ten|not a valid integer value
CASES

# A map name the store was given since (edited by hand, an older launcher): the engine is
# never started.
medium stored-map "Crafted,crafted,10,crafted"
mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
e2e_run 0 --quake "$quake" --install Crafted
sed -i 's/^LevelFileName=crafted$/LevelFileName=crafted;echo INJECTED;quit/' "$store"
grep -qF 'LevelFileName=crafted;echo' "$store" || e2e_fail "the store was not edited: $(cat "$store")"
engine_runs() { if [ -f "$log" ]; then wc -l <"$log"; else echo 0; fi; }
runs=$(engine_runs)
refused 1 "not one Quake can be given" --quake "$quake" --play Crafted
[ "$(engine_runs)" = "$runs" ] || e2e_fail "$CASE: the engine was started: $(tail -n2 "$log")"
sed -i 's/^LevelFileName=crafted;echo INJECTED;quit$/LevelFileName=crafted/' "$store"
e2e_run 0 --quake "$quake" --uninstall Crafted

# Directories that leave the CD (the CD is media/NAME, $E2E_TMP/outside three folders up
# from its levels folder): refused before anything is copied or recorded.
while IFS='|' read -r name directory; do
    medium "$name" "Crafted,$directory,10,crafted"
    refused 1 "leaves the CD" --quake "$quake" --install Crafted
    [ ! -e "$game/maps/secret.txt" ] || e2e_fail "$CASE: copied from outside"
    ! grep -q '^\[Crafted\]' "$store" || e2e_fail "$CASE: recorded: $(cat "$store")"
done <<CASES
parent|..\\..\\..\\outside
parent-slashes|../../../outside
inner-parent|crafted\\..\\..\\..\\..\\outside
absolute|$E2E_TMP/outside
backslash-absolute|\\tmp
CASES

# Links on the medium that lead off it: the level's folder, a file in it.
medium folder-link "Crafted,crafted,10,crafted"
ln -s "$E2E_TMP/outside" levels/crafted
refused 1 "leads off the CD" --quake "$quake" --install Crafted
[ ! -e "$game/maps/secret.txt" ] || e2e_fail "$CASE: copied from outside"
medium file-link "Crafted,crafted,10,crafted"
mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
ln -s "$E2E_TMP/outside/secret.txt" levels/crafted/secret.txt
refused 1 "lead off the CD" --quake "$quake" --install Crafted
[ ! -e "$game/maps/secret.txt" ] && [ ! -e "$game/maps/crafted.bsp" ] || e2e_fail "$CASE: copied"
# A link that stays on the medium is copied as the file it names.
medium inner-link "Crafted,crafted,10,crafted"
echo shared >levels/shared.txt
mkdir -p levels/crafted
ln -s ../shared.txt levels/crafted/readme.txt
e2e_run 0 --quake "$quake" --install Crafted
[ "$(cat "$game/maps/readme.txt")" = shared ] || e2e_fail "$CASE: the link on the medium was not copied"
e2e_run 0 --quake "$quake" --uninstall Crafted

# A level titled as the store's own section: refused both ways, the settings kept.
medium main-title "MAIN,crafted,10,crafted"
mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
grep -q '^Engine=' "$store" || e2e_fail "no engine stored: $(cat "$store")"
refused 1 "cannot be titled MAIN" --quake "$quake" --install MAIN
refused 1 "cannot be titled MAIN" --quake "$quake" --uninstall MAIN
for key in QuakeDir Engine; do
    grep -q "^$key=" "$store" || e2e_fail "$CASE: $key lost: $(cat "$store")"
done

# Records that would outgrow what the store can be read back with: refused before
# anything is copied; the store stays readable.
medium store-limit "Crafted,crafted,10,crafted"
mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
# A section of the user's own that brings the store to 100 bytes below its limit.
printf '\n[Notes]\nText=' >>"$store"
head -c $((16 * 1024 * 1024 - 100 - $(stat -c %s "$store") - 1)) /dev/zero | tr '\0' x >>"$store"
echo >>"$store"
refused 1 "read back" --quake "$quake" --install Crafted
[ ! -e "$game/maps/crafted.bsp" ] || e2e_fail "$CASE: copied"
e2e_run 0 --quake "$quake" --list
sed -i '/^\[Notes\]$/,$d' "$store"

# An uninstall that cannot remove a file: named, status 1, that record kept (and only that).
medium uninstall-fails "Crafted,crafted,10,crafted"
mkdir -p levels/crafted && echo level >levels/crafted/crafted.bsp
echo text >levels/crafted/notes.txt
e2e_run 0 --quake "$quake" --install Crafted
rm "$game/maps/notes.txt"
mkdir -p "$game/maps/notes.txt/inside" # a folder where the recorded file was
e2e_run 1 --quake "$quake" --uninstall Crafted
[[ $ERR == *"$game/maps/notes.txt"* ]] || e2e_fail "$CASE: not named: $ERR"
[ ! -e "$game/maps/crafted.bsp" ] || e2e_fail "$CASE: the level's own map stayed"
grep -qxF "File1=$game/maps/notes.txt" "$store" || e2e_fail "$CASE: record lost: $(cat "$store")"
! grep -qF "crafted.bsp" "$store" || e2e_fail "$CASE: a removed file stays recorded: $(cat "$store")"
rm -r "$game/maps/notes.txt"
e2e_run 0 --quake "$quake" --uninstall Crafted
! grep -q '^\[Crafted\]' "$store" || e2e_fail "$CASE: section left: $(cat "$store")"

# Quake reached through a link into a Steam library: nothing is written there.
CASE=steam-link
steam=$E2E_TMP/steam/steamapps/common/Quake
mkdir -p "$steam"
cp -r "$quake/id1" "$steam/"
ln -s "$steam" "$HOME/Quake"
cd "$E2E_TMP/cd"
before=$(find "$E2E_TMP/steam" -printf '%p %y %s %T@\n' | sort)
e2e_run 0 --quake "$HOME/Quake" --install "Harrow Mill"
[ "$before" = "$(find "$E2E_TMP/steam" -printf '%p %y %s %T@\n' | sort)" ] ||
    e2e_fail "$CASE: the Steam library changed: $(find "$E2E_TMP/steam")"
[ -f "$XDG_DATA_HOME/grimvale/quake/grimvale/maps/gv1.bsp" ] || e2e_fail "$CASE: not in the launcher's base"
! grep -qE "^(File|Folder)[0-9]+=$HOME/Quake/" "$store" || e2e_fail "$CASE: a path in the Steam library recorded: $(cat "$store")"
# A Quake folder whose path holds '+' (read by the engines as a console command) or bytes
# that are not UTF-8: the engine is given the launcher's base, or the path's very bytes.
runs_before=$(engine_runs)
while IFS='|' read -r name folder basedir; do
    CASE=$name
    folder=$E2E_TMP/$(printf "$folder")
    mkdir -p "$folder"
    cp -r "$quake/id1" "$folder/"
    cd "$E2E_TMP/cd"
    e2e_run 0 --quake "$folder" --play "Harrow Mill"
    expected=${basedir:-$folder}
    # --play returns once the engine has ended or got going: this one has ended.
    [ "$(engine_runs)" -gt "$runs_before" ] || e2e_fail "$CASE: the engine was not started"
    runs_before=$(engine_runs)
    grep -qxF "args: -basedir $expected -game grimvale +map gv1" "$log" ||
        e2e_fail "$CASE: not given $expected: $(tail -n2 "$log")"
done <<CASES
plus|Quake +quit|$XDG_DATA_HOME/grimvale/quake
latin-1|Jeux \\351t\\351/quake|
CASES

# An engine named by a path relative to the folder the user started in, not to the
# folder Quake is started in (here the Quake folder, holding a decoy of that name).
CASE=relative-engine
mkdir -p "$quake/engine"
printf '#!/bin/sh\ntouch "%s"\n' "$E2E_TMP/decoy-ran" >"$quake/engine/quakespasm"
chmod +x "$quake/engine/quakespasm"
cd "$E2E_TMP"
runs_before=$(engine_runs)
GRIMVALE_ENGINE=engine/quakespasm e2e_run 0 --cd "$E2E_TMP/cd" --quake "$quake" --play "Harrow Mill"
[ "$(engine_runs)" -gt "$runs_before" ] || e2e_fail "$CASE: the engine was not started"
[ ! -e "$E2E_TMP/decoy-ran" ] || e2e_fail "$CASE: the decoy in the Quake folder ran"
rm -r "$quake/engine"

# A Flatpak engine on a distribution's Quake: Flatpak keeps /usr from its applications, so
# the engine is refused before it starts, with what to do instead.
CASE=flatpak-system-quake
system=$E2E_TMP/system
mkdir -p "$system/usr/share/games/quake" "$E2E_TMP/fakebin" "$XDG_DATA_HOME/flatpak/app/io.github.sezero.QuakeSpasm/current"
cp -r "$quake/id1" "$system/usr/share/games/quake/"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$E2E_TMP/flatpak-runs.log" >"$E2E_TMP/fakebin/flatpak"
chmod +x "$E2E_TMP/fakebin/flatpak"
cd "$E2E_TMP/cd"
GRIMVALE_SYSTEM_ROOT=$system GRIMVALE_ENGINE=flatpak:io.github.sezero.QuakeSpasm PATH=$E2E_TMP/fakebin:$PATH \
    refused 1 "cannot read Quake in $system/usr/share/games/quake: Flatpak keeps /usr from its applications" \
    --quake "$system/usr/share/games/quake" --play "Harrow Mill"
[[ $ERR == *"install a native engine"* || $ERR == *"Install a native engine"* ]] || e2e_fail "$CASE: no way out said: $ERR"
[ ! -e "$E2E_TMP/flatpak-runs.log" ] || e2e_fail "$CASE: flatpak was run: $(cat "$E2E_TMP/flatpak-runs.log")"
echo "1 passed, 0 failed"
