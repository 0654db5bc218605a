#!/usr/bin/env bash
# The sample's disc images against peers that read them: bchunk splits the raw file into
# the ISO image and the tones, isoinfo and bsdtar read the ISO's names and files.
# Usage: disc_images.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
check=$source/tests/tools/check_raw_audio.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$build/bin/makecd" "$work/sample" >/dev/null 2>&1 || fail "makecd"
images=$work/sample/images
for name in grimvale.iso grimvale.cue grimvale.bin grimvale-tracks.cue grimvale-track01.bin \
    grimvale-track02.bin grimvale-track03.bin; do
    [ -s "$images/$name" ] || fail "no $name"
done

# The ISO holds the CD folder with the demos as its "demos" folder, every name as written.
mkdir "$work/tree"
cp -a "$work/sample/cd/." "$work/tree"
cp -a "$work/sample/demos" "$work/tree/demos"
(cd "$work/tree" && find . -mindepth 1 | sed 's|^\./|/|' | LC_ALL=C sort) > "$work/names"
for kind in -R -J; do
    isoinfo $kind -f -i "$images/grimvale.iso" | sed 's|;1$||' | LC_ALL=C sort > "$work/names$kind"
    diff "$work/names" "$work/names$kind" || fail "isoinfo $kind names differ from the folder's"
done
mkdir "$work/extracted"
bsdtar -xf "$images/grimvale.iso" -C "$work/extracted"
diff -r "$work/tree" "$work/extracted" || fail "bsdtar extracts other files than the folder's"
[ -x "$work/extracted/autorun" ] || fail "autorun lost its execute permission (Rock Ridge)"

# One raw file: bchunk's data track is the ISO, its audio tracks the tones from INDEX 01.
grep -q 'FLAGS PRE' "$images/grimvale.cue" || fail "no pre-emphasis flag"
(cd "$work" && bchunk -w "$images/grimvale.bin" "$images/grimvale.cue" split >/dev/null)
cmp "$work/split01.iso" "$images/grimvale.iso" || fail "bchunk's data track is not the ISO image"
python3 "$check" tone "$work/split02.wav" 440 || fail "track 2"
python3 "$check" tone "$work/split03.wav" 1000 deemphasis || fail "track 3"
sectors=$(($(stat -c %s "$images/grimvale.iso") / 2048))
python3 "$check" sectors "$images/grimvale.bin" "$sectors" || fail "raw data sectors"

# A file per track: each track from its INDEX 01 is what bchunk took from the one file,
# byte-swapped where the sheet says MOTOROLA; the audio files keep their 2 s pregap.
python3 - "$images/grimvale-tracks.cue" "$work" <<'PY' || fail "the file-per-track sheet"
import os, re, sys
sheet, work = sys.argv[1], sys.argv[2]
folder = os.path.dirname(sheet)
tracks, current = {}, None
for line in open(sheet):
    words = line.split()
    if words[0] == "FILE":
        current = {"file": re.search(r'"(.*)"', line).group(1), "kind": words[-1]}
    elif words[0] == "TRACK":
        tracks[int(words[1])] = current = dict(current, mode=words[2])
    elif words[0] == "INDEX":
        m, s, f = map(int, words[2].split(":"))
        current["index%s" % words[1]] = (m * 60 + s) * 75 + f
assert sorted(tracks) == [1, 2, 3], tracks
assert [tracks[n]["kind"] for n in (1, 2, 3)] == ["BINARY", "MOTOROLA", "BINARY"], tracks
for n, t in tracks.items():
    data = open(os.path.join(folder, t["file"]), "rb").read()
    if n == 1:
        assert t["mode"] == "MODE1/2352" and t["index01"] == 0
        whole = open(os.path.join(folder, "grimvale.bin"), "rb").read()
        assert data == whole[:len(data)], "track 1 is not the one file's data track"
        continue
    assert t["index00"] == 0 and t["index01"] == 150, t
    assert data[:150 * 2352] == bytes(150 * 2352), "track %d: the pregap is not silence" % n
    audio = data[150 * 2352:]
    if t["kind"] == "MOTOROLA":
        swapped = bytearray(audio)
        swapped[0::2], swapped[1::2] = audio[1::2], audio[0::2]
        audio = bytes(swapped)
    extracted = open(os.path.join(work, "split%02d.wav" % n), "rb").read()[44:]
    assert audio == extracted, "track %d differs from the one file's" % n
PY
echo "disc images: ok"
