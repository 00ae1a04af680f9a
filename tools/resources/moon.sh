# Moon phases for the ages 0 to 29 (20 x 20): 0 is the new moon (a dark disc), about 15 the full
# moon; the lit part grows on the right while waxing and shrinks to the left while waning.

moon_mvg() {  # moon_mvg AGE
  awk -v age="$1" 'BEGIN{
    pi=atan2(0,-1); cx=10; cy=10; r=8.6
    p=age/29.53; c=cos(2*pi*p)
    q=(p < 0.5) ? p : p-0.5; m=1-4*q; if (m < 0) m=-m   # terminator width, even steps per day
    rx=r*m; if (c > 0) rx=0.85*rx                     # a thin crescent stays visible at this size
    lit="#FFE68A"; dark="#3B4256"
    printf "stroke \x27#8A8FA3\x27 stroke-width 0.9 fill \x27%s\x27\ncircle %g,%g %g,%g\n", dark, cx, cy, cx, cy+r
    printf "stroke none\n"
    if (age == 0) exit
    sweep = (p < 0.5) ? 1 : 0   # lit half: right while waxing, left while waning
    printf "fill \x27%s\x27\npath \x27M %g,%g A %g,%g 0 0,%d %g,%g Z\x27\n", lit, cx, cy-r, r, r, sweep, cx, cy+r
    if (c > 0) fill = dark; else fill = lit   # a crescent cuts the half, a gibbous moon adds to it
    printf "fill \x27%s\x27\nellipse %g,%g %g,%g 0,360\n", fill, cx, cy, rx, r
    printf "stroke \x27#8A8FA3\x27 stroke-width 0.7 fill none\ncircle %g,%g %g,%g\n", cx, cy, cx, cy+r
  }'
}

make_moon() {  # make_moon RESDIR
  local age
  for age in $(seq 0 29); do
    render "$1/moon/moon$(printf %02d $age).png" 20 "$(moon_mvg $age)"
  done
}
