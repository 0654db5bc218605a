# write_quake_save FILE MAP SKILL [TITLE]: a saved game as the quakespasm family writes it
# (`save NAME` needs a player, which a dedicated server has not): version 5, the comment
# (the title in 22 columns, then the kills, 39 in all, blanks as "_"), 16 spawn
# parameters, the skill, the map, the time, 64 light styles, then the globals and the
# edicts as "{ }" blocks of "key" "value" lines. The world is edict 0, the player edict 1.
write_quake_save() {
    local file=$1 map=$2 skill=$3 title=${4:-$2} comment i
    comment=$(printf '%-22.22s%-17s' "$title" 'kills:  0/  0')
    comment=${comment// /_}
    mkdir -p "$(dirname "$file")"
    {
        printf '5\n%s\n' "$comment"
        printf '100.000000\n'
        for i in $(seq 15); do printf '0.000000\n'; done
        printf '%d\n%s\n%s\n' "$skill" "$map" '2.500000'
        for i in $(seq 64); do printf 'm\n'; done
        printf '{\n}\n'
        printf '{\n"modelindex" "1.000000"\n"solid" "4.000000"\n"classname" "worldspawn"\n"model" "maps/%s.bsp"\n}\n' "$map"
        printf '{\n"classname" "player"\n}\n'
    } >"$file"
}
