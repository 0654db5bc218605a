#!/usr/bin/env bash
# The launcher's core never calls the operating system itself: files, programs and locks go
# through common/, sound, sockets and the instance lock through platform/, and the environment
# is read once in app/. Fails naming every
# file and line of launcher/core/ that calls or includes what is listed below, and every line
# of launcher/ that resolves a CD data name to a path: the CD is read through its medium.
# Usage: layers.sh SOURCE_FOLDER
set -u
source_folder=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
core=$source_folder/launcher/core

# Extended regular expressions, one a line of code may not match.
forbidden=(
    '\bgetenv\b'
    '\bgetpwuid\b'
    '\bflock\b'
    '\bstatvfs\b'
    '\bcopy_file_range\b'
    '\baccess\('
    '\bfsync\b'
    '::rename\b'
    '::l?stat\b'
    '\bfstat'
    '(^|[^[:alnum:]_])::(open|close|read|write|unlink|rmdir|mkstemp)\('
    '<sys/'
    '<unistd'
    '<fcntl'
    '<dirent'
    '<pwd'
    '\bfromEnvironment\b'
)

[ -d "$core" ] || { echo "layers.sh: no folder $core" >&2; exit 2; }
status=0
for pattern in "${forbidden[@]}"; do
    while IFS= read -r hit; do
        line=${hit#*:*:}
        echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): calls the system directly ($pattern): $line"
        status=1
    done < <(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$core" | sed "s|^$source_folder/||")
done
while IFS= read -r hit; do
    echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): reads the CD by path, not through its medium: ${hit#*:*:}"
    status=1
done < <(grep -rnE --include='*.cpp' --include='*.h' '\bresolveCdPath\b' "$source_folder/launcher" |
    sed "s|^$source_folder/||")
[ $status -eq 0 ] && echo "layers: launcher/core/ calls the system only through common/; the CD is read through its medium"
exit $status
