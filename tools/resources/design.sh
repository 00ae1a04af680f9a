# Pictures of the built-in page designs: decoration strips above and below a page (550 wide, at
# most 50 high, as pages draw them), separator lines between records and one background tile.

blossom() {  # blossom X Y R: a five-petalled cherry blossom
  awk -v x=$1 -v y=$2 -v r=$3 'BEGIN{
    printf "push graphic-context\ntranslate %g,%g\nstroke \x27#D81B60\x27 stroke-width %g fill \x27#F8BBD0\x27\n", x, y, r*0.08
    for (k=0; k<5; k++) printf "push graphic-context\nrotate %d\nellipse 0,%g %g,%g 0,360\npop graphic-context\n", k*72, -r*0.55, r*0.36, r*0.55
    printf "stroke none fill \x27#FFF176\x27\ncircle 0,0 0,%g\npop graphic-context\n", r*0.2 }'
}
wave_row() {  # wave_row Y AMP LEN COLOUR WIDTH PHASE
  awk -v y=$1 -v a=$2 -v l=$3 -v c="$4" -v w=$5 -v p=$6 'BEGIN{
    printf "stroke \x27%s\x27 stroke-width %g fill none\npath \x27M %g,%g", c, w, -l+p, y
    for (x=-l+p; x<560; x+=l) printf " q %g,%g %g,0 t %g,0", l/4, -a, l/2, l/2
    printf "\x27\n" }'
}
star_field() {  # star_field H SEED COUNT: scattered stars and dots across the width
  awk -v h=$1 -v seed=$2 -v n=$3 'BEGIN{ srand(seed); pi=atan2(0,-1)
    for (i=0; i<n; i++) { x=5+rand()*540; y=4+rand()*(h-8); r=1.5+rand()*3.5
      if (rand() < 0.45) { printf "stroke none fill \x27#FFF8E1\x27\ncircle %g,%g %g,%g\n", x, y, x, y+r*0.35; continue }
      printf "stroke none fill \x27%s\x27\npolygon", (rand()<0.3) ? "#FFD54F" : "#FFFDE7"
      for (k=0; k<10; k++) { a=-pi/2+k*pi/5; rr=(k%2)?r*0.42:r; printf " %.2f,%.2f", x+rr*cos(a), y+rr*sin(a) }
      printf "\n" } }'
}
leaf() {  # leaf X Y S ANGLE COLOUR: a small maple leaf
  printf "push graphic-context\ntranslate %s,%s\nrotate %s\nscale %s,%s\ntranslate -12,-12\n" $1 $2 $4 $3 $3
  printf "stroke '#7F1D00' stroke-width 1 fill none\nline 12,14 12,22\nstroke '#8E2A00' stroke-width 0.7 fill '%s'\n" "$5"
  printf "polygon 12,1 13.8,5.5 16,4.6 15.6,9 19.8,6.4 19.2,9.2 22.5,10 18.5,13.4 19.6,15.2 14,15 12,17 10,15 4.4,15.2 5.5,13.4 1.5,10 4.8,9.2 4.2,6.4 8.4,9 8,4.6 10.2,5.5\npop graphic-context\n"
}

design_mvg() {  # design_mvg NAME
  case $1 in
  default_line) printf "stroke none fill '#90A4AE'\npath 'M 0,3 Q 275,0.5 550,3 Q 275,5.5 0,3 Z'\n";;
  sakura_top|sakura_bottom)
    local flip=""; [ $1 = sakura_bottom ] && flip="translate 0,40
scale 1,-1"
    printf "push graphic-context\n%s\nstroke '#6D4C41' stroke-width 2.2 fill none\npath 'M 0,8 Q 140,20 275,10 Q 410,0 550,12'\n" "$flip"
    awk 'BEGIN{ for (i=0; i<12; i++) printf "%g %g %g\n", 18+i*46, (i%2)?21:13, (i%3)?9:7 }' | while read -r x y r; do blossom $x $y $r; done
    printf "pop graphic-context\n";;
  sakura_line) printf "stroke '#F48FB1' stroke-width 1 fill none\nline 40,8 440,8\n"; for x in 120 240 360; do blossom $x 8 6; done;;
  wave_top|wave_bottom)
    local flip=""; [ $1 = wave_bottom ] && flip="translate 0,32
scale 1,-1"
    printf "push graphic-context\n%s\n" "$flip"
    wave_row 24 10 60 '#90CAF9' 3 0; wave_row 17 9 50 '#42A5F5' 3 20; wave_row 10 8 44 '#1565C0' 2.5 8
    printf "pop graphic-context\n";;
  wave_line) wave_row 7 6 32 '#64B5F6' 2 0 | sed 's/560/470/';;
  leaf_top|leaf_bottom)
    local i=0 x c; for x in $(seq 16 40 540); do
      case $((i % 3)) in 0) c='#E64A19';; 1) c='#FFA000';; 2) c='#C62828';; esac
      leaf $x $([ $((i % 2)) = 0 ] && echo 13 || echo 23) 0.95 $(( (i * 37) % 70 - 35 )) "$c"; i=$((i + 1)); done;;
  leaf_line) printf "stroke '#BCAAA4' stroke-width 1 fill none\nline 30,9 450,9\n"; leaf 160 9 0.6 -20 '#E64A19'; leaf 240 9 0.6 10 '#FFA000'; leaf 320 9 0.6 30 '#C62828';;
  star_top) star_field 40 7 70;;
  star_bottom) star_field 40 11 70;;
  star_line) printf "stroke '#5C6BC0' stroke-width 1 fill none\nline 30,8 450,8\n"; star_field 16 3 0
    awk 'BEGIN{ pi=atan2(0,-1); for (x=80; x<450; x+=80) { printf "stroke none fill \x27#FFD54F\x27\npolygon"; for (k=0;k<10;k++){a=-pi/2+k*pi/5; r=(k%2)?2.6:6; printf " %.2f,%.2f", x+r*cos(a), 8+r*sin(a)} printf "\n" } }';;
  notebook_back) printf "stroke none fill '#C5DBF0'\nrectangle 0,30.5 64,31.5\n";;
  esac
}

make_design() {  # make_design DESIGNDIR
  local d=$1
  render "$d/default_line.png" 0 "$(design_mvg default_line)" 550 6
  render "$d/sakura_top.png" 0 "$(design_mvg sakura_top)" 550 40
  render "$d/sakura_bottom.png" 0 "$(design_mvg sakura_bottom)" 550 40
  render "$d/sakura_line.png" 0 "$(design_mvg sakura_line)" 480 16
  render "$d/wave_top.png" 0 "$(design_mvg wave_top)" 550 32
  render "$d/wave_bottom.png" 0 "$(design_mvg wave_bottom)" 550 32
  render "$d/wave_line.png" 0 "$(design_mvg wave_line)" 480 14
  render "$d/leaf_top.png" 0 "$(design_mvg leaf_top)" 550 36
  render "$d/leaf_bottom.png" 0 "$(design_mvg leaf_bottom)" 550 36
  render "$d/leaf_line.png" 0 "$(design_mvg leaf_line)" 480 18
  render "$d/star_top.png" 0 "$(design_mvg star_top)" 550 40
  render "$d/star_bottom.png" 0 "$(design_mvg star_bottom)" 550 40
  render "$d/star_line.png" 0 "$(design_mvg star_line)" 480 16
  mkdir -p "$d"
  convert -size $((64 * SS))x$((32 * SS)) xc:'#FFFDF4' -draw "push graphic-context
scale $SS,$SS
$(design_mvg notebook_back)
pop graphic-context" -filter Triangle -resize 64x32! -depth 8 -strip -alpha off "PNG24:$d/notebook_back.png"
}
