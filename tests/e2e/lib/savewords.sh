# Writers of the save folder's word layout, for check scripts that build the
# file a run must leave and compare it byte for byte. Each prints raw bytes on
# stdout (redirect them into a file: command substitution would drop zeros).

# Little-endian 32-bit words.
le32() {
  local w
  for w in "$@"; do
    w=$((w & 0xFFFFFFFF))
    printf "\\x$(printf %02x $((w & 255)))\\x$(printf %02x $((w >> 8 & 255)))"
    printf "\\x$(printf %02x $((w >> 16 & 255)))\\x$(printf %02x $((w >> 24 & 255)))"
  done
}

# A word repeated: repeat COUNT WORD.
repeat32() {
  local i
  for ((i = 0; i < $1; ++i)); do le32 "$2"; done
}

# Hex bytes (two digits each, no separators) as raw bytes.
hexbytes() {
  local h=$1 i
  for ((i = 0; i < ${#h}; i += 2)); do printf "\\x${h:i:2}"; done
}

# A string field from the bytes in hex: the text, its zero and zeros up to a
# whole word, (L + 4) / 4 words for L bytes.
strfield_hex() {
  local len=$((${#1} / 2)) i
  hexbytes "$1"
  for ((i = len; i < (len + 4) / 4 * 4; ++i)); do printf '\x00'; done
}

# A string field of an ASCII text.
strfield() {
  strfield_hex "$(printf %s "$1" | od -An -tx1 | tr -d ' \n')"
}

# A global variable's name field: every byte XOR 0x7F, the end mark 0x7F, then
# zeros up to a whole word after one more zero, (L + 5) / 4 words.
varname() {
  local name=$1 len=${#1} i c
  for ((i = 0; i < len; ++i)); do
    printf -v c %d "'${name:i:1}"
    printf "\\x$(printf %02x $((c ^ 0x7F)))"
  done
  printf '\x7f'
  for ((i = len + 1; i < (len + 5) / 4 * 4; ++i)); do printf '\x00'; done
}
