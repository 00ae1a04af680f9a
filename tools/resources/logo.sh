# The program's own picture: a closed diary with a golden sun on its cover and a red ribbon.
# Drawn in 64 units; used for the window icon (several sizes in one .ico) and the 60 x 60 logo.

LOGO_MVG="
stroke '#8A1C1C' stroke-width 1.5 fill '#D32F2F'
polygon 40,50 40,62.5 43.5,59 47,62.5 47,50
stroke '#6D5D4B' stroke-width 1.5 fill '#FBF6EA'
roundrectangle 14,6 58,56 3,3
stroke '#C9BBA3' stroke-width 1 fill none
line 56,12 56,52
line 53.5,10 53.5,54
stroke '#123F3C' stroke-width 2 fill '#1F6F69'
roundrectangle 6,4 52,57 4,4
stroke none fill '#154F4B'
roundrectangle 6.8,4.8 14,56.2 3,3
stroke '#E0B040' stroke-width 1.2 fill none
roundrectangle 18,9 47.5,52 2,2
$(place 16.5 14 0.85 "
stroke '#F5B400' stroke-width 2.2 fill none
line 16,2.5 16,6.5
line 16,25.5 16,29.5
line 2.5,16 6.5,16
line 25.5,16 29.5,16
line 6.4,6.4 9.2,9.2
line 22.8,22.8 25.6,25.6
line 6.4,25.6 9.2,22.8
line 22.8,9.2 25.6,6.4
stroke '#C98A00' stroke-width 1.4 fill '#FFCA28'
circle 16,16 16,23.5
stroke none fill '#FFE9A0'
circle 13.5,13.5 13.5,16")
stroke '#E0B040' stroke-width 1.6 fill none
line 24,46 42,46
"

make_logo() {  # make_logo RESDIR
  local tmp size
  tmp=$(mktemp -d)
  for size in 16 24 32 48 64; do
    render "$tmp/icon$size.png" $size "$(place 0 0 $(awk "BEGIN{print $size/64}") "$LOGO_MVG")"
  done
  convert "$tmp/icon16.png" "$tmp/icon24.png" "$tmp/icon32.png" "$tmp/icon48.png" "$tmp/icon64.png" "$1/Tavimor.ico"
  render "$1/Tavimor_60x60.png" 60 "$(place 0 0 0.9375 "$LOGO_MVG")"
  rm -rf "$tmp"
}
