# pak_holding OUT NAME FILE: a Quake PACK archive holding FILE as NAME, for the real engine.
pak_holding() {
    local size
    size=$(stat -c %s "$3")
    {
        printf 'PACK'; printf "$(pak_le32 $((12 + size)))"; printf "$(pak_le32 64)"
        cat "$3"
        printf '%s' "$2"; head -c $((56 - ${#2})) /dev/zero
        printf "$(pak_le32 12)"; printf "$(pak_le32 "$size")"
    } >"$1"
}
pak_le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
