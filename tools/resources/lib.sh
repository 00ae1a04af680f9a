# Drawing helpers shared by the resource generator. Every picture is drawn as ImageMagick MVG in the
# picture's own pixel units on a canvas eight times larger, then scaled down, so edges come out smooth.

SS=8   # supersampling factor

# render OUT SIZE MVG [W H]: transparent PNG of SIZE x SIZE (or W x H) pixels.
render() {
  local out=$1 w=$2 h=${2} mvg=$3
  [ -n "${4:-}" ] && w=$4 && h=$5
  mkdir -p "$(dirname "$out")"
  convert -size $((w * SS))x$((h * SS)) xc:none \
    -draw "push graphic-context
scale $SS,$SS
stroke-linejoin round
stroke-linecap round
$mvg
pop graphic-context" \
    -filter Triangle -resize ${w}x${h}! -depth 8 -strip "PNG32:$out"
}

# render_on BG OUT SIZE MVG: the same picture on a plain opaque background.
render_on() {
  local bg=$1 out=$2 size=$3 mvg=$4
  mkdir -p "$(dirname "$out")"
  convert -size $((size * SS))x$((size * SS)) "xc:$bg" \
    -draw "push graphic-context
scale $SS,$SS
stroke-linejoin round
stroke-linecap round
$mvg
pop graphic-context" \
    -filter Triangle -resize ${size}x${size}! -depth 8 -strip -alpha off "PNG24:$out"
}

# render_gif OUT SIZE MVG: GIF with one-bit transparency (GIF has no partial alpha).
render_gif() {
  local out=$1 size=$2 mvg=$3
  mkdir -p "$(dirname "$out")"
  convert -size $((size * SS))x$((size * SS)) xc:none \
    -draw "push graphic-context
scale $SS,$SS
stroke-linejoin round
stroke-linecap round
$mvg
pop graphic-context" \
    -filter Triangle -resize ${size}x${size}! -channel A -threshold 45% +channel \
    -depth 8 -strip "GIF:$out"
}

# place TX TY SCALE MVG: the MVG moved and scaled (for composing weather symbols).
place() {
  printf 'push graphic-context\ntranslate %s,%s\nscale %s,%s\n%s\npop graphic-context\n' "$1" "$2" "$3" "$3" "$4"
}
