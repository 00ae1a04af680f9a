# The 55 emoji pictures v388 to v442 (24 x 24 GIF): faces first, then symbols. Every one is a
# different drawing; pages show them at 15 x 15, the emoji picker at their own size.

INK="'#4E3200'"

face() {  # face [FILL] [EDGE]
  printf "stroke '%s' stroke-width 1 fill '%s'\ncircle 12,12.5 12,23\n" "${2:-#C68A00}" "${1:-#FFD54F}"
}
dot_eyes() { printf "stroke none fill $INK\nellipse 8.5,10 1.3,1.7 0,360\nellipse 15.5,10 1.3,1.7 0,360\n"; }
happy_eyes() { printf "stroke $INK stroke-width 1.2 fill none\npath 'M 6.6,10.6 Q 8.5,7.8 10.4,10.6'\npath 'M 13.6,10.6 Q 15.5,7.8 17.4,10.6'\n"; }
smile() { printf "stroke $INK stroke-width 1.3 fill none\npath 'M 7.3,14.6 Q 12,19.4 16.7,14.6'\n"; }
open_mouth() {  # a laughing mouth with teeth and tongue
  printf "stroke $INK stroke-width 1 fill '#8D2A0B'\npath 'M 6.6,13.6 L 17.4,13.6 Q 17,20.6 12,20.6 Q 7,20.6 6.6,13.6 Z'\n"
  printf "stroke none fill white\npath 'M 7.2,14.1 L 16.8,14.1 L 16.5,15.6 L 7.5,15.6 Z'\n"
  printf "fill '#F06292'\nellipse 12,19.2 3,1.3 0,360\n"
}
heart() {  # heart CX CY S FILL EDGE [WIDTH]
  awk -v x=$1 -v y=$2 -v s=$3 -v f="$4" -v e="$5" -v w="${6:-0.9}" 'BEGIN{
    printf "stroke \x27%s\x27 stroke-width %g fill \x27%s\x27\n", e, w, f
    printf "path \x27M %g,%g C %g,%g %g,%g %g,%g C %g,%g %g,%g %g,%g Z\x27\n",
      x, y+0.95*s, x-1.9*s, y-0.1*s, x-1.0*s, y-1.45*s, x, y-0.45*s,
      x+1.0*s, y-1.45*s, x+1.9*s, y-0.1*s, x, y+0.95*s }'
}
star() {  # star CX CY R FILL EDGE: a five-pointed star
  awk -v x=$1 -v y=$2 -v r=$3 -v f="$4" -v e="$5" 'BEGIN{ pi=atan2(0,-1)
    printf "stroke \x27%s\x27 stroke-width 0.9 fill \x27%s\x27\npolygon", e, f
    for (k=0; k<10; k++) { a=-pi/2+k*pi/5; rr=(k%2)?r*0.45:r; printf " %.2f,%.2f", x+rr*cos(a), y+rr*sin(a) }
    printf "\n" }'
}
sparkle() {  # sparkle CX CY R FILL: a four-pointed twinkle
  awk -v x=$1 -v y=$2 -v r=$3 -v f="$4" 'BEGIN{ q=r*0.28
    printf "stroke \x27#B8860B\x27 stroke-width 0.6 fill \x27%s\x27\n", f
    printf "path \x27M %g,%g Q %g,%g %g,%g Q %g,%g %g,%g Q %g,%g %g,%g Q %g,%g %g,%g Z\x27\n",
      x,y-r, x+q,y-q, x+r,y, x+q,y+q, x,y+r, x-q,y+q, x-r,y, x-q,y-q, x,y-r }'
}

emoji_mvg() {  # emoji_mvg NUMBER
  case $1 in
  388) face; dot_eyes; smile;;                                   # smiling
  389) face; dot_eyes; open_mouth;;                              # grinning
  390) face; happy_eyes; open_mouth                              # laughing with tears of joy
       printf "stroke '#1E88E5' stroke-width 0.6 fill '#90CAF9'\nellipse 4.6,13 1.3,2 0,360\nellipse 19.4,13 1.3,2 0,360\n";;
  391) face; printf "stroke none fill $INK\nellipse 8.5,10 1.3,1.7 0,360\n"   # winking
       printf "stroke $INK stroke-width 1.3 fill none\npath 'M 13.4,10.4 Q 15.5,8.6 17.6,10.4'\n"; smile
       printf "stroke '#C2185B' stroke-width 0.6 fill '#F06292'\nellipse 14.5,17.3 1.8,1.4 0,360\n";;
  392) face; dot_eyes; printf "stroke $INK stroke-width 1.3 fill none\npath 'M 7.8,18 Q 12,14 16.2,18'\n";;   # sad
  393) face; printf "stroke $INK stroke-width 1.2 fill none\npath 'M 6.6,9.4 Q 8.5,11.6 10.4,9.4'\npath 'M 13.6,9.4 Q 15.5,11.6 17.4,9.4'\n"  # crying
       printf "stroke '#1565C0' stroke-width 0.6 fill '#64B5F6'\npath 'M 7,11.5 L 9.6,11.5 L 9.6,21 L 7,21 Z'\npath 'M 14.4,11.5 L 17,11.5 L 17,21 L 14.4,21 Z'\n"
       printf "stroke $INK stroke-width 1 fill '#8D2A0B'\nellipse 12,17.5 2.2,1.8 0,360\n";;
  394) face '#FF7A50' '#B23C17'; printf "stroke $INK stroke-width 1.4 fill none\nline 5.8,7 10.3,9\nline 18.2,7 13.7,9\n"   # angry
       dot_eyes | sed 's/,10 /,11 /g'; printf "stroke $INK stroke-width 1.3 fill none\npath 'M 8,18.3 Q 12,15 16,18.3'\n";;
  395) face; printf "stroke $INK stroke-width 0.8 fill white\ncircle 8.3,9.8 8.3,12.5\ncircle 15.7,9.8 15.7,12.5\n"   # astonished
       printf "stroke none fill $INK\ncircle 8.3,10.2 8.3,11.4\ncircle 15.7,10.2 15.7,11.4\nellipse 12,17.5 2.3,2.8 0,360\n";;
  396) face; printf "stroke $INK stroke-width 1.2 fill none\nline 6.6,10.5 10.4,10.5\nline 13.6,10.5 17.4,10.5\nellipse 12,17 1.6,1.2 0,360\n"   # sleeping
       printf "stroke white stroke-width 2.6 fill none\npolyline 16,1.5 21.5,1.5 16,6.5 21.5,6.5\nstroke '#1565C0' stroke-width 1.3 fill none\npolyline 16,1.5 21.5,1.5 16,6.5 21.5,6.5\n";;
  397) face; heart 8.3 10.2 2.3 '#E53935' '#8E0000'; heart 15.7 10.2 2.3 '#E53935' '#8E0000'; smile;;   # in love
  398) face; printf "stroke '#111111' stroke-width 0.8 fill '#263238'\nroundrectangle 4.3,7.8 11,12.3 1.8,1.8\nroundrectangle 13,7.8 19.7,12.3 1.8,1.8\n"   # sunglasses
       printf "stroke '#111111' stroke-width 1 fill none\nline 11,9 13,9\nline 4.3,9 2.2,8\nline 19.7,9 21.8,8\nstroke '#90A4AE' stroke-width 0.7\nline 5.8,9 7.3,8.8\nline 14.5,9 16,8.8\n"; smile;;
  399) face; dot_eyes; printf "stroke $INK stroke-width 1.3 fill none\npath 'M 7.5,14.6 Q 12,17.4 16.5,14.6'\n"   # tongue out
       printf "stroke '#AD1457' stroke-width 0.8 fill '#F06292'\npath 'M 10.2,15.6 L 15,15.6 L 15,18.2 Q 15,20.8 12.6,20.8 Q 10.2,20.8 10.2,18.2 Z'\nline 12.6,16 12.6,18.5\n";;
  400) face; dot_eyes; printf "stroke $INK stroke-width 1.4 fill none\nline 8,16.8 16,16.8\n";;   # neutral
  401) face; dot_eyes; printf "stroke $INK stroke-width 1.3 fill none\npath 'M 8,17.5 Q 10,15.8 12,17.5 T 16,17.5'\n"   # nervous sweat
       printf "stroke '#1565C0' stroke-width 0.7 fill '#81D4FA'\npath 'M 19.3,3 Q 16.8,7 16.8,8.3 A 2.5,2.5 0 0,0 21.8,8.3 Q 21.8,7 19.3,3 Z'\n";;
  402) face; happy_eyes; printf "stroke $INK stroke-width 1.2 fill none\npath 'M 11,14.2 Q 13.8,15.1 11.4,16.2 Q 13.8,17.3 11,18.3'\n"   # blowing a kiss
       heart 18.6 17.8 2 '#E53935' '#8E0000';;
  403) face '#A5D66F' '#4F7F22'; printf "stroke $INK stroke-width 1.2 fill none\nline 7,8.5 10,11\nline 10,8.5 7,11\nline 14,8.5 17,11\nline 17,8.5 14,11\n"   # unwell
       printf "stroke $INK stroke-width 1.3 fill none\npath 'M 7,17 Q 8.25,15.5 9.5,17 T 12,17 T 14.5,17 T 17,17'\n";;
  404) face; happy_eyes; smile   # blushing
       printf "stroke none fill '#F48FB1'\nellipse 5.9,14 2.2,1.4 0,360\nellipse 18.1,14 2.2,1.4 0,360\n";;
  405) face; printf "stroke none fill $INK\nellipse 8.5,10.5 1.2,1.5 0,360\nellipse 15.5,10 1.6,2 0,360\n"   # puzzled
       printf "stroke $INK stroke-width 1.2 fill none\nline 13.5,6.4 17.5,7.6\npath 'M 7.6,17.6 L 9.8,15.8 L 12,17.6 L 14.2,15.8 L 16.4,17.6'\n";;
  406) face '#9FD8F5' '#2F7CA8'; printf "stroke $INK stroke-width 1 fill none\npath 'M 5.8,6.8 Q 8.3,4.8 10.5,6.4'\npath 'M 13.5,6.4 Q 15.7,4.8 18.2,6.8'\n"   # scared
       printf "stroke $INK stroke-width 0.8 fill white\nellipse 8.3,10 2.4,2.8 0,360\nellipse 15.7,10 2.4,2.8 0,360\nstroke none fill $INK\ncircle 8.3,10.4 8.3,11.4\ncircle 15.7,10.4 15.7,11.4\n"
       printf "stroke $INK stroke-width 1 fill '#5D1A0A'\npath 'M 8,19.8 Q 8,15 12,15 Q 16,15 16,19.8 Z'\n";;
  407) printf "stroke '#A0522D' stroke-width 1 fill '#FFB74D'\npolygon 2.5,2 10,6.5 4,12\npolygon 21.5,2 14,6.5 20,12\n"   # cat
       printf "stroke none fill '#F8BBD0'\npolygon 4,4.5 8,7 5,10\npolygon 20,4.5 16,7 19,10\n"
       face '#FFB74D' '#A0522D' | sed 's/circle 12,12.5 12,23/ellipse 12,14 10,8.8 0,360/'
       printf "stroke none fill $INK\nellipse 8.3,12.2 1.1,1.7 0,360\nellipse 15.7,12.2 1.1,1.7 0,360\nfill '#E57373'\npolygon 10.8,14.8 13.2,14.8 12,16.2\n"
       printf "stroke $INK stroke-width 0.9 fill none\npath 'M 9.6,17.2 Q 10.8,18.6 12,16.4 Q 13.2,18.6 14.4,17.2'\nline 3,14.5 8,15.3\nline 3,17.2 8,16.6\nline 21,14.5 16,15.3\nline 21,17.2 16,16.6\n";;
  408) face '#D9A86C' '#7A4A1E'                                                      # dog
       printf "stroke '#5D3A17' stroke-width 0.9 fill '#8D5A2B'\nellipse 3.6,10.5 2.8,6 -15,345\nellipse 20.4,10.5 2.8,6 -15,345\n"
       printf "stroke none fill '#F3DDBF'\nellipse 12,17 5.2,4.2 0,360\nfill $INK\nellipse 8.6,10.5 1.2,1.6 0,360\nellipse 15.4,10.5 1.2,1.6 0,360\nellipse 12,14.6 2,1.4 0,360\n"
       printf "stroke $INK stroke-width 0.9 fill none\npath 'M 9.5,17.4 Q 12,19.4 14.5,17.4'\nline 12,15.6 12,18.4\n";;
  409) heart 12 12.3 7 '#E53935' '#8E0000' 1.1                                         # heart
       printf "stroke none fill '#FF8A80'\nellipse 7.8,8.4 1.6,1.1 -35,325\n";;
  410) heart 12 12.3 7 '#E53935' '#8E0000' 1.1                                         # broken heart
       printf "stroke white stroke-width 1.6 fill none\npolyline 12,9.4 10.3,12.4 13.7,14.8 11,17.2 12,19\n";;
  411) star 12 12.8 11 '#FFD600' '#C77800';;                                          # star
  412) sparkle 9 13 8.5 '#FFE57F'; sparkle 18.5 5.5 4.5 '#FFF59D'; sparkle 19 18.5 3.5 '#FFF59D';;   # sparkles
  413) place 0 0 0.75 "$W_SUN";;                                                      # sun
  414) printf "stroke '#B8860B' stroke-width 1 fill '#FFE066'\npath 'M 15,2.2 A 10.2,10.2 0 1,0 22.2,18.4 A 8.2,8.2 0 0,1 15,2.2 Z'\n";;   # crescent moon
  415) place 0 1 0.75 "$W_CLOUD";;                                                    # cloud
  416) place 0 0 0.75 "$W_RAIN";;                                                     # umbrella in the rain
  417) printf "stroke '#546E7A' stroke-width 0.9 fill white\ncircle 12,17 12,23\ncircle 12,8.5 12,13.4\n"   # snowman
       printf "stroke '#212121' stroke-width 0.7 fill '#37474F'\nrectangle 8.2,3.6 15.8,4.6\nrectangle 9.6,0.6 14.4,4\n"
       printf "stroke none fill '#212121'\ncircle 10.3,8 10.3,8.7\ncircle 13.7,8 13.7,8.7\ncircle 12,16 12,16.8\ncircle 12,18.6 12,19.4\nfill '#FF7043'\npolygon 12,9.3 12,10.7 15.5,10.2\n"
       printf "stroke '#B71C1C' stroke-width 0.6 fill '#E53935'\nroundrectangle 7.4,12.4 16.6,14.2 0.8,0.8\nrectangle 13.6,13.4 15.4,16.8\n";;
  418) printf "stroke '#9A5B00' stroke-width 1 fill '#FFD600'\npolygon 14.5,1 5,13.5 11,13.5 8.5,23 19,9.5 13,9.5 16.5,1\n";;   # lightning
  419) printf "stroke '#1A237E' stroke-width 0.8 fill '#3949AB'\nellipse 6.8,18.5 3.2,2.3 -25,335\nellipse 17.2,16.5 3.2,2.3 -25,335\n"   # music notes
       printf "stroke '#1A237E' stroke-width 1.4 fill none\nline 9.6,18 9.6,5.5\nline 20,16 20,3.5\nstroke '#1A237E' stroke-width 0.6 fill '#3949AB'\npolygon 9,4.6 20.6,2.6 20.6,6 9,8\n";;
  420) printf "stroke '#2E7D32' stroke-width 1.5 fill none\npath 'M 12,13 Q 12,18 12,23'\nstroke '#1B5E20' stroke-width 0.7 fill '#66BB6A'\npath 'M 12,22 Q 5,20 4.5,13 Q 10,15 12,22 Z'\npath 'M 12,21 Q 18,19 19,14 Q 13.5,15.5 12,21 Z'\n"   # tulip
       printf "stroke '#8E0000' stroke-width 0.9 fill '#E53935'\npath 'M 6.5,4.5 L 9.2,7.5 L 12,2.5 L 14.8,7.5 L 17.5,4.5 L 17.5,9 Q 17.5,14.2 12,14.2 Q 6.5,14.2 6.5,9 Z'\n";;
  421) printf "stroke '#33691E' stroke-width 1.4 fill none\npath 'M 12,12 Q 13,18 17,22.5'\n"   # four-leaf clover
       heart 12 7.5 3.3 '#43A047' '#1B5E20'
       printf "push graphic-context\ntranslate 12,12\nrotate 90\ntranslate -12,-12\n%s\npop graphic-context\n" "$(heart 12 7.5 3.3 '#43A047' '#1B5E20')"
       printf "push graphic-context\ntranslate 12,12\nrotate 180\ntranslate -12,-12\n%s\npop graphic-context\n" "$(heart 12 7.5 3.3 '#43A047' '#1B5E20')"
       printf "push graphic-context\ntranslate 12,12\nrotate 270\ntranslate -12,-12\n%s\npop graphic-context\n" "$(heart 12 7.5 3.3 '#43A047' '#1B5E20')";;
  422) printf "stroke '#7F1D00' stroke-width 1.2 fill none\nline 12,14 12,23\n"   # maple leaf
       printf "stroke '#8E2A00' stroke-width 0.8 fill '#F4511E'\npolygon 12,1 13.8,5.5 16,4.6 15.6,9 19.8,6.4 19.2,9.2 22.5,10 18.5,13.4 19.6,15.2 14,15 12,17 10,15 4.4,15.2 5.5,13.4 1.5,10 4.8,9.2 4.2,6.4 8.4,9 8,4.6 10.2,5.5\n"
       printf "stroke '#BF360C' stroke-width 0.6 fill none\nline 12,16 12,4\nline 12,13 6,8\nline 12,13 18,8\n";;
  423) printf "stroke '#4E342E' stroke-width 0.8 fill '#795548'\npolygon 10.5,23 11,14 13,14 13.5,23\n"   # tree
       printf "stroke '#1B5E20' stroke-width 2 fill '#1B5E20'\ncircle 12,7 12,12.5\ncircle 6.8,11.5 6.8,15.8\ncircle 17.2,11.5 17.2,15.8\ncircle 12,13 12,17\n"
       printf "stroke none fill '#4CAF50'\ncircle 12,7 12,12.5\ncircle 6.8,11.5 6.8,15.8\ncircle 17.2,11.5 17.2,15.8\ncircle 12,13 12,17\nfill '#81C784'\ncircle 10,5.6 10,7.2\n";;
  424) printf "stroke '#6D4C41' stroke-width 0.8 fill '#FFE0B2'\nroundrectangle 3,14 21,22.5 1.5,1.5\nstroke '#6D4C41' stroke-width 0.8 fill '#FFFFFF'\nroundrectangle 5,9.5 19,14.5 1.5,1.5\n"   # birthday cake
       printf "stroke none fill '#F48FB1'\nrectangle 3.5,17 20.5,18.6\nfill '#E53935'\ncircle 8,9.2 8,10.9\ncircle 16,9.2 16,10.9\n"
       printf "stroke '#1E88E5' stroke-width 1.4 fill none\nline 12,9 12,4.8\nstroke '#E65100' stroke-width 0.5 fill '#FFCA28'\npath 'M 12,0.8 Q 13.8,3.2 12,4.3 Q 10.2,3.2 12,0.8 Z'\n";;
  425) printf "stroke '#0D47A1' stroke-width 0.9 fill '#42A5F5'\nrectangle 3.5,10.5 20.5,22.5\nrectangle 2.5,7.5 21.5,10.5\n"   # gift
       printf "stroke none fill '#E53935'\nrectangle 10.5,7.5 13.5,22.5\n"
       printf "stroke '#B71C1C' stroke-width 0.8 fill '#E53935'\npath 'M 12,7.3 Q 6,1 5.5,5 Q 5.5,7.5 12,7.3 Z'\npath 'M 12,7.3 Q 18,1 18.5,5 Q 18.5,7.5 12,7.3 Z'\n";;
  426) printf "stroke '#BDBDBD' stroke-width 0.8 fill '#EEEEEE'\nellipse 11,21 9,1.8 0,360\n"   # coffee
       printf "stroke '#5D4037' stroke-width 1.3 fill none\npath 'M 17,12 Q 21.5,12 20.8,15 Q 20,17.5 16.5,17'\n"
       printf "stroke '#5D4037' stroke-width 0.9 fill '#FFFFFF'\npath 'M 4,10 L 18,10 L 17,18 Q 16.5,20.5 14,20.5 L 8,20.5 Q 5.5,20.5 5,18 Z'\nstroke none fill '#6D4C41'\nellipse 11,10.6 6.6,1 0,360\n"
       printf "stroke '#9E9E9E' stroke-width 0.9 fill none\npath 'M 8.5,7.5 Q 7.5,5.8 8.5,4.2 Q 9.5,2.6 8.5,1'\npath 'M 13,7.5 Q 12,5.8 13,4.2 Q 14,2.6 13,1'\n";;
  427) printf "stroke '#8D6E00' stroke-width 1.5 fill none\npath 'M 17,9.5 L 20.5,9.5 Q 21.5,9.5 21.5,11 L 21.5,16 Q 21.5,17.5 20,17.5 L 17,17.5'\n"   # beer
       printf "stroke '#8D6E00' stroke-width 0.9 fill '#FFB300'\nroundrectangle 4,7 17.5,22.5 1.4,1.4\nstroke '#FFE082' stroke-width 1 fill none\nline 7.5,11 7.5,20\nline 11,11 11,20\nline 14.5,11 14.5,20\n"
       printf "stroke '#BDBDBD' stroke-width 0.7 fill white\ncircle 6,6.5 6,9\ncircle 10,5 10,8\ncircle 14.5,6 14.5,8.8\nstroke none\nrectangle 4.6,6.5 16.8,8.8\n";;
  428) printf "stroke '#9E9E9E' stroke-width 1 fill white\npath 'M 12,2 Q 14,2 16,5.5 L 21.5,16 Q 23,21.5 18,21.5 L 6,21.5 Q 1,21.5 2.5,16 L 8,5.5 Q 10,2 12,2 Z'\n"   # rice ball
       printf "stroke '#111' stroke-width 0.6 fill '#263238'\nrectangle 8.5,13.5 15.5,21.5\nstroke none fill '#E0E0E0'\ncircle 9,8 9,8.5\ncircle 14,9 14,9.5\ncircle 18,14 18,14.5\n";;
  429) printf "stroke '#6D4C41' stroke-width 1.3 fill none\npath 'M 12,7.5 Q 12,4 14,2'\nstroke '#1B5E20' stroke-width 0.7 fill '#66BB6A'\npath 'M 13,5 Q 16,1 20,3 Q 17,6.5 13,5 Z'\n"   # apple
       printf "stroke '#8E0000' stroke-width 1 fill '#E53935'\npath 'M 12,8 Q 16,5.5 19,8 Q 22,11 20.5,16 Q 18.5,22.5 14.5,22 Q 12,21 9.5,22 Q 5.5,22.5 3.5,16 Q 2,11 5,8 Q 8,5.5 12,8 Z'\nstroke none fill '#FF8A80'\nellipse 7.3,11.5 1.3,2.2 20,380\n";;
  430) printf "stroke '#5D4037' stroke-width 0.9 fill '#FFF3E0'\nrectangle 4.5,11 19.5,22\n"   # house
       printf "stroke '#8E0000' stroke-width 0.9 fill '#E53935'\npolygon 12,2.5 1.5,12 22.5,12\nstroke '#5D4037' stroke-width 0.7 fill '#8D6E63'\nrectangle 6.8,15 10.8,22\nfill '#81D4FA'\nrectangle 13.2,14.5 17.4,18.5\nline 15.3,14.5 15.3,18.5\n";;
  431) printf "stroke '#8E0000' stroke-width 0.9 fill '#E53935'\npath 'M 1.5,17.5 L 1.5,13.5 Q 1.5,12 3,12 L 6,11.5 L 8.5,7.5 Q 9,7 10,7 L 16,7 Q 17,7 17.5,7.5 L 20,11.5 Q 22.5,12 22.5,14 L 22.5,17.5 Z'\n"   # car
       printf "stroke '#8E0000' stroke-width 0.6 fill '#B3E5FC'\npolygon 8,11.5 10,8.3 12.2,8.3 12.2,11.5\npolygon 13.6,11.5 13.6,8.3 16,8.3 18,11.5\n"
       printf "stroke '#212121' stroke-width 0.8 fill '#37474F'\ncircle 6.5,17.5 6.5,20.6\ncircle 17.5,17.5 17.5,20.6\nstroke none fill '#CFD8DC'\ncircle 6.5,17.5 6.5,18.7\ncircle 17.5,17.5 17.5,18.7\n";;
  432) printf "stroke '#424242' stroke-width 1 fill none\nline 6,20.5 3.5,23.5\nline 18,20.5 20.5,23.5\n"   # train
       printf "stroke '#1B5E20' stroke-width 0.9 fill '#43A047'\nroundrectangle 4.5,1.5 19.5,20.5 4,4\nstroke '#1B5E20' stroke-width 0.6 fill '#E1F5FE'\nroundrectangle 6.5,4 17.5,11 1.5,1.5\n"
       printf "stroke none fill '#FFF176'\ncircle 8.2,16 8.2,17.6\ncircle 15.8,16 15.8,17.6\nfill '#FFFFFF'\nrectangle 4.8,12.6 19.2,13.6\n";;
  433) printf "stroke '#0D47A1' stroke-width 0.8 fill '#90CAF9'\npath 'M 12,1 Q 13.6,1 13.6,4 L 13.6,9 L 22.5,14 L 22.5,16 L 13.6,13.5 L 13.3,19 L 16.5,21.5 L 16.5,23 L 12,22 L 7.5,23 L 7.5,21.5 L 10.7,19 L 10.4,13.5 L 1.5,16 L 1.5,14 L 10.4,9 L 10.4,4 Q 10.4,1 12,1 Z'\n";;   # airplane
  434) printf "stroke '#111111' stroke-width 0.9 fill '#37474F'\nroundrectangle 6,1 18,23 2.5,2.5\nstroke none fill '#80DEEA'\nrectangle 7.6,3.6 16.4,18.2\nfill '#B0BEC5'\ncircle 12,20.6 12,21.6\nrectangle 10.5,2 13.5,2.6\n";;   # mobile phone
  435) printf "stroke '#6D4C41' stroke-width 0.9 fill '#FFF8E1'\nrectangle 1.5,5 22.5,19.5\nfill none\npolyline 1.5,5 12,13.5 22.5,5\nline 1.5,19.5 9.5,11.5\nline 22.5,19.5 14.5,11.5\n"   # letter
       heart 12 11 1.6 '#E53935' '#8E0000' 0.5;;
  436) printf "stroke '#4A148C' stroke-width 0.9 fill '#FFFFFF'\npolygon 5,20.5 19.5,20.5 21,22.5 6.5,22.5\n"   # book
       printf "stroke '#4A148C' stroke-width 0.9 fill '#7E57C2'\nroundrectangle 3,2 19.5,20.5 1,1\nstroke none fill '#4527A0'\nrectangle 3.5,2.5 6,20\nfill '#FFD54F'\nrectangle 9,6 16.5,9\n";;
  437) printf "push graphic-context\ntranslate 12,12\nrotate -45\ntranslate -12,-12\n"   # pencil
       printf "stroke '#5D4037' stroke-width 0.8 fill '#FFC107'\nrectangle 6,9.5 19.5,14.5\nfill '#F8BBD0'\nrectangle 19.5,9.5 22.5,14.5\nfill '#BDBDBD'\nrectangle 18.5,9.5 19.5,14.5\n"
       printf "fill '#FFE0B2'\npolygon 6,9.5 1,12 6,14.5\nstroke none fill '#3E2723'\npolygon 2.6,11.2 1,12 2.6,12.8\nstroke '#FF8F00' stroke-width 0.6\nline 6.5,12 18,12\npop graphic-context\n";;
  438) printf "stroke '#212121' stroke-width 0.9 fill '#546E7A'\nroundrectangle 1.5,6.5 22.5,20.5 2,2\npolygon 8,6.5 9.5,3.5 14.5,3.5 16,6.5\n"   # camera
       printf "stroke '#212121' stroke-width 0.9 fill '#263238'\ncircle 12,13.5 12,19\nstroke none fill '#4FC3F7'\ncircle 12,13.5 12,16.8\nfill white\ncircle 10.8,12.3 10.8,13.2\nfill '#FFEB3B'\nrectangle 17.5,8.2 20.5,10\n";;
  439) printf "stroke '#37474F' stroke-width 1.6 fill white\ncircle 12,12 12,22.5\n"   # clock
       printf "stroke '#37474F' stroke-width 1 fill none\nline 12,3.5 12,5\nline 12,19 12,20.5\nline 3.5,12 5,12\nline 19,12 20.5,12\nstroke '#263238' stroke-width 1.5\nline 12,12 12,6.2\nline 12,12 16.5,14.5\nstroke none fill '#E53935'\ncircle 12,12 12,13.1\n";;
  440) printf "stroke '#FFB300' stroke-width 1.1 fill none\nline 12,0.8 12,2.6\nline 3,4.5 4.5,6\nline 21,4.5 19.5,6\nline 1,12 3,12\nline 21,12 23,12\n"   # light bulb
       printf "stroke '#C77800' stroke-width 0.9 fill '#FFEB3B'\npath 'M 8.8,17 Q 8.5,14.5 6.8,12.5 A 6.5,6.5 0 1,1 17.2,12.5 Q 15.5,14.5 15.2,17 Z'\n"
       printf "stroke '#455A64' stroke-width 0.8 fill '#B0BEC5'\nroundrectangle 8.8,17 15.2,21.2 0.8,0.8\nline 8.8,19 15.2,19\nstroke none fill '#FFFDE7'\nellipse 9.8,8.3 1.4,2.2 30,390\n";;
  441) printf "stroke '#8E0000' stroke-width 1 fill '#E53935'\npath 'M 9.5,3.5 Q 9.5,1.5 12,1.5 Q 14.5,1.5 14.5,3.5 L 13.3,15.5 L 10.7,15.5 Z'\ncircle 12,19.8 12,22.4\n";;   # exclamation
  442) printf "stroke '#0D47A1' stroke-width 3.4 fill none\npath 'M 6.5,7.8 Q 6.5,2.5 12,2.5 Q 17.5,2.5 17.5,7.5 Q 17.5,10.5 14,12 Q 12,12.8 12,15.5'\n"   # question mark
       printf "stroke '#42A5F5' stroke-width 1.6 fill none\npath 'M 6.5,7.8 Q 6.5,2.5 12,2.5 Q 17.5,2.5 17.5,7.5 Q 17.5,10.5 14,12 Q 12,12.8 12,15.5'\n"
       printf "stroke '#0D47A1' stroke-width 1 fill '#42A5F5'\ncircle 12,20 12,22.5\n";;
  esac
}

make_emoji() {  # make_emoji RESDIR
  local n
  for n in $(seq 388 442); do
    render_gif "$1/emoji/v/v$n.gif" 24 "$(emoji_mvg $n)"
  done
}
