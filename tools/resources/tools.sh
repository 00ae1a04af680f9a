# Tool-bar and button pictures (22 x 22; the "mini_" pictures and the resize grip 16 x 16).
# Each command has its own picture; related commands share a motif (magnifier for searches,
# calendar sheet for date moves, red badge for clearing).

page() {  # page X0 Y0 X1 Y1: a sheet of paper with a folded corner
  local x0=$1 y0=$2 x1=$3 y1=$4 f=3.5
  printf "stroke '#5F6B78' stroke-width 1 fill white\npolygon %s,%s %s,%s %s,%s %s,%s %s,%s\n" \
    $x0 $y0 $(awk "BEGIN{print $x1-$f}") $y0 $x1 $(awk "BEGIN{print $y0+$f}") $x1 $y1 $x0 $y1
  printf "fill '#CFD8DC'\npolygon %s,%s %s,%s %s,%s\n" $(awk "BEGIN{print $x1-$f}") $y0 \
    $(awk "BEGIN{print $x1-$f}") $(awk "BEGIN{print $y0+$f}") $x1 $(awk "BEGIN{print $y0+$f}")
}
text_lines() {  # text_lines X0 X1 Y0 STEP COUNT [COLOUR]
  awk -v a=$1 -v b=$2 -v y=$3 -v s=$4 -v n=$5 -v c="${6:-#78909C}" 'BEGIN{
    printf "stroke \x27%s\x27 stroke-width 1 fill none\n", c
    for (i=0; i<n; i++) printf "line %g,%g %g,%g\n", a, y+i*s, (i==n-1 && n>2) ? a+(b-a)*0.6 : b, y+i*s }'
}
badge_x() {  # badge_x CX CY R: a red round badge with a white cross
  awk -v x=$1 -v y=$2 -v r=$3 'BEGIN{ d=r*0.45
    printf "stroke \x27#8E0000\x27 stroke-width 0.8 fill \x27#E53935\x27\ncircle %g,%g %g,%g\n", x, y, x, y+r
    printf "stroke white stroke-width %g fill none\nline %g,%g %g,%g\nline %g,%g %g,%g\n", r*0.32, x-d,y-d,x+d,y+d, x-d,y+d,x+d,y-d }'
}
magnifier() {  # magnifier CX CY R
  awk -v x=$1 -v y=$2 -v r=$3 'BEGIN{ h=r*0.75
    printf "stroke \x27#4E342E\x27 stroke-width %g fill none\nline %g,%g %g,%g\n", r*0.55, x+h,y+h, x+2.1*r, y+2.1*r
    printf "stroke \x27#37474F\x27 stroke-width %g fill \x27#E1F5FE\x27\ncircle %g,%g %g,%g\n", r*0.3, x, y, x, y+r
    printf "stroke none fill white\nellipse %g,%g %g,%g 0,360\n", x-r*0.35, y-r*0.35, r*0.22, r*0.3 }'
}
folder() {  # folder X0 Y0 X1 Y1: an open yellow folder
  awk -v a=$1 -v b=$2 -v c=$3 -v d=$4 'BEGIN{
    printf "stroke \x27#9A6A00\x27 stroke-width 0.9 fill \x27#F9C74F\x27\n"
    printf "polygon %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g\n", a,d, a,b, a+(c-a)*0.38,b, a+(c-a)*0.46,b+2, c-1,b+2, c-1,d
    printf "fill \x27#FFDE7A\x27\npolygon %g,%g %g,%g %g,%g %g,%g\n", a,d, a+2.5,b+5, c+0.5,b+5, c-1.5,d }'
}
calendar() {  # calendar X0 Y0 X1 Y1 BAND
  printf "stroke '#455A64' stroke-width 1 fill white\nroundrectangle %s,%s %s,%s 1.2,1.2\n" $1 $2 $3 $4
  printf "stroke none fill '%s'\nrectangle %s,%s %s,%s\n" "$5" $(awk "BEGIN{print $1+0.5, $2+0.5, $3-0.5, $2+3.5}")
  printf "stroke '#455A64' stroke-width 1.1 fill none\nline %s,%s %s,%s\nline %s,%s %s,%s\n" \
    $(awk "BEGIN{a=$1+($3-$1)*0.3; b=$1+($3-$1)*0.7; print a, $2-1.2, a, $2+1.5, b, $2-1.2, b, $2+1.5}")
}
letter() {  # letter Y|M|W|D X0 Y0 X1 Y1: a capital drawn with strokes
  local l=$1 a=$2 b=$3 c=$4 d=$5
  printf "stroke '#263238' stroke-width 1.5 fill none\n"
  awk -v l=$l -v a=$a -v b=$b -v c=$c -v d=$d 'BEGIN{ m=(a+c)/2; h=(b+d)/2
    if (l=="Y") printf "polyline %g,%g %g,%g %g,%g\nline %g,%g %g,%g\n", a,b, m,h, c,b, m,h, m,d
    if (l=="M") printf "polyline %g,%g %g,%g %g,%g %g,%g %g,%g\n", a,d, a,b, m,h+1, c,b, c,d
    if (l=="W") printf "polyline %g,%g %g,%g %g,%g %g,%g %g,%g\n", a,b, a+(c-a)*0.22,d, m,h-0.5, c-(c-a)*0.22,d, c,b
    if (l=="D") printf "path \x27M %g,%g L %g,%g Q %g,%g %g,%g Q %g,%g %g,%g Z\x27\n", a,b, m-0.5,b, c,b, c,h, c,d, m-0.5,d }'
}
block_arrow() {  # block_arrow left|right X0 X1 CY HALF COLOUR EDGE: a broad arrow
  awk -v dir=$1 -v a=$2 -v b=$3 -v y=$4 -v h=$5 -v f="$6" -v e="$7" 'BEGIN{
    head=h*2.1; s=h*0.95
    if (dir=="right") { t=b-head; printf "stroke \x27%s\x27 stroke-width 0.9 fill \x27%s\x27\npolygon %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g\n", e,f, a,y-s/2*1.1, t,y-s/2*1.1, t,y-h, b,y, t,y+h, t,y+s/2*1.1, a,y+s/2*1.1 }
    else { t=a+head; printf "stroke \x27%s\x27 stroke-width 0.9 fill \x27%s\x27\npolygon %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g\n", e,f, b,y-s/2*1.1, t,y-s/2*1.1, t,y-h, a,y, t,y+h, t,y+s/2*1.1, b,y+s/2*1.1 } }'
}
gear() {  # gear CX CY R
  awk -v x=$1 -v y=$2 -v r=$3 'BEGIN{ pi=atan2(0,-1); n=8
    printf "stroke \x27#37474F\x27 stroke-width 0.9 fill \x27#90A4AE\x27\npolygon"
    for (k=0; k<n*4; k++) { a=k*2*pi/(n*4); rr=(int(k/2)%2==0)?r:r*0.74; printf " %.2f,%.2f", x+rr*cos(a+pi/(n*4)), y+rr*sin(a+pi/(n*4)) }
    printf "\nstroke \x27#37474F\x27 stroke-width 0.9 fill white\ncircle %g,%g %g,%g\n", x, y, x, y+r*0.32 }'
}
pencil() {  # pencil TX TY SCALE: a pencil pointing to the lower left
  place $1 $2 $3 "push graphic-context
translate 11,11
rotate -45
translate -11,-11
stroke '#5D4037' stroke-width 0.9 fill '#FFC107'
rectangle 6,8.5 18.5,13.5
fill '#F48FB1'
rectangle 18.5,8.5 21.5,13.5
fill '#FFE0B2'
polygon 6,8.5 1,11 6,13.5
stroke none fill '#3E2723'
polygon 2.6,10.2 1,11 2.6,11.8
pop graphic-context"
}
picture() {  # picture X0 Y0 X1 Y1: a framed landscape photo
  awk -v a=$1 -v b=$2 -v c=$3 -v d=$4 'BEGIN{ w=c-a; h=d-b
    printf "stroke \x27#455A64\x27 stroke-width 1 fill \x27#B3E5FC\x27\nrectangle %g,%g %g,%g\n", a,b,c,d
    printf "stroke none fill \x27#FFCA28\x27\ncircle %g,%g %g,%g\n", a+w*0.72, b+h*0.3, a+w*0.72, b+h*0.3+h*0.13
    printf "fill \x27#43A047\x27\npolygon %g,%g %g,%g %g,%g %g,%g %g,%g\n", a+0.5,d-0.5, a+w*0.35,b+h*0.4, a+w*0.6,b+h*0.75, a+w*0.75,b+h*0.6, c-0.5,d-0.5 }'
}
sheet_grid() {  # sheet_grid X0 Y0 X1 Y1 COLS ROWS HEADCOLOUR [LEFTHEAD]
  awk -v a=$1 -v b=$2 -v c=$3 -v d=$4 -v nc=$5 -v nr=$6 -v hc="$7" -v lh="${8:-0}" 'BEGIN{
    cw=(c-a)/nc; rh=(d-b)/nr
    printf "stroke \x27#455A64\x27 stroke-width 1 fill white\nrectangle %g,%g %g,%g\n", a,b,c,d
    printf "stroke none fill \x27%s\x27\nrectangle %g,%g %g,%g\n", hc, a+0.5,b+0.5,c-0.5,b+rh
    if (lh) printf "rectangle %g,%g %g,%g\n", a+0.5,b+0.5,a+cw,d-0.5
    printf "stroke \x27#78909C\x27 stroke-width 0.7 fill none\n"
    for (i=1;i<nc;i++) printf "line %g,%g %g,%g\n", a+i*cw,b,a+i*cw,d
    for (j=1;j<nr;j++) printf "line %g,%g %g,%g\n", a,b+j*rh,c,b+j*rh
    printf "stroke \x27#455A64\x27 stroke-width 1 fill none\nrectangle %g,%g %g,%g\n", a,b,c,d }'
}
chevron() {  # chevron left|right CX CY H COLOUR WIDTH
  awk -v dir=$1 -v x=$2 -v y=$3 -v h=$4 -v c="$5" -v w=$6 'BEGIN{ s=(dir=="right")?1:-1
    printf "stroke \x27%s\x27 stroke-width %g fill none\npolyline %g,%g %g,%g %g,%g\n", c, w, x-s*h*0.5,y-h, x+s*h*0.5,y, x-s*h*0.5,y+h }'
}
smiley22() { printf "stroke '#C68A00' stroke-width 1 fill '#FFD54F'\ncircle 11,11 11,20.5\nstroke none fill '#4E3200'\nellipse 7.8,8.8 1.2,1.6 0,360\nellipse 14.2,8.8 1.2,1.6 0,360\nstroke '#4E3200' stroke-width 1.3 fill none\npath 'M 6.6,12.8 Q 11,17.6 15.4,12.8'\n"; }

tool_mvg() {  # tool_mvg NAME
  case $1 in
  sys_memo) printf "stroke '#8D6E00' stroke-width 1 fill '#FFF59D'\nrectangle 2.5,3 16.5,20.5\n"; text_lines 4.5 14.5 8 3 4 '#B0A060'
            printf "stroke '#546E7A' stroke-width 1.2 fill none\nline 5,1.5 5,4.5\nline 9.5,1.5 9.5,4.5\nline 14,1.5 14,4.5\n"; pencil 5 5 0.8;;
  sys_memo_simple) page 3 4 17 20; text_lines 5 12 11 3 2; pencil 6 1 0.75;;
  sys_toki) printf "stroke '#5F6B78' stroke-width 1 fill '#E3F2FD'\nrectangle 6,1.5 20.5,7\nfill '#E8F5E9'\nrectangle 4,6 18.5,11.5\nfill white\nrectangle 2,10.5 16.5,16\n"
            text_lines 4 12 13.2 2 1; text_lines 6 14 8.7 2 1; text_lines 8 16 4.2 2 1
            printf "stroke '#37474F' stroke-width 1 fill white\ncircle 16.5,16.5 16.5,21.3\nstroke '#37474F' stroke-width 1\nline 16.5,16.5 16.5,13.6\nline 16.5,16.5 18.6,17.4\n";;
  sys_view_diary) printf "stroke '#1A3A6E' stroke-width 1 fill '#3F6FB5'\npath 'M 1,5 L 11,6.5 L 21,5 L 21,19.5 L 11,21 L 1,19.5 Z'\n"
            printf "stroke '#5F6B78' stroke-width 0.8 fill white\npath 'M 2.2,4 Q 7,3 11,5.2 L 11,19.5 Q 7,17.5 2.2,18.5 Z'\npath 'M 19.8,4 Q 15,3 11,5.2 L 11,19.5 Q 15,17.5 19.8,18.5 Z'\n"
            text_lines 4 9 8 2.6 3 '#90A4AE'; text_lines 13 18 8 2.6 3 '#90A4AE';;
  sys_gridfiler) sheet_grid 1.5 2.5 20.5 19.5 3 5 '#7986CB';;
  sys_griddiary) sheet_grid 1.5 2.5 20.5 19.5 4 5 '#81C784' 1;;
  sys_gridfilelist) printf "stroke '#455A64' stroke-width 1 fill white\nrectangle 1.5,2.5 20.5,19.5\nstroke none fill '#FFB74D'\nrectangle 2,3 20,6\n"
            printf "stroke '#78909C' stroke-width 0.7 fill none\nline 7.5,2.5 7.5,19.5\nline 1.5,10 20.5,10\nline 1.5,14.5 20.5,14.5\n"
            text_lines 9.5 18.5 8 0 1 '#90A4AE'; text_lines 9.5 16 12.3 0 1 '#90A4AE'; text_lines 9.5 18 17 0 1 '#90A4AE'
            printf "stroke none fill '#546E7A'\nrectangle 3,7.4 6,8.6\nrectangle 3,11.7 6,12.9\nrectangle 3,16.2 6,17.4\n";;
  sys_edit) sheet_grid 1.5 2.5 17.5 17.5 3 4 '#90CAF9'; pencil 7.5 6.5 0.7;;
  sys_saijiki) printf "stroke '#1B5E20' stroke-width 1 fill '#2E7D32'\nroundrectangle 3,1.5 19,20.5 1,1\nstroke none fill '#1B5E20'\nrectangle 3.5,2 5.5,20\n"
            place 5.3 4 0.58 "$(emoji_mvg 422)";;
  preferences-system) gear 11 11 9.5;;
  help-browser) printf "stroke '#0D47A1' stroke-width 1 fill '#1E88E5'\ncircle 11,11 11,20.8\n"
            printf "stroke white stroke-width 2.4 fill none\npath 'M 7.4,8.4 Q 7.4,4.8 11,4.8 Q 14.6,4.8 14.6,8 Q 14.6,10 12.2,11 Q 11,11.5 11,13.3'\nstroke none fill white\ncircle 11,16.5 11,18.1\n";;
  sys22_exit) printf "stroke '#4E342E' stroke-width 1 fill '#A1887F'\nrectangle 2,2 13,20.5\nfill '#6D4C41'\npolygon 2,2 9,4 9,20.5 2,20.5\nstroke none fill '#FFD54F'\ncircle 7.5,12 7.5,12.9\n"
            block_arrow right 10 21 11 3.2 '#43A047' '#1B5E20';;
  sys_save) printf "stroke '#0D2A5A' stroke-width 1 fill '#1E63C4'\npath 'M 2,2 L 17,2 L 20,5 L 20,20 L 2,20 Z'\nstroke none fill '#E3F2FD'\nrectangle 5,2.5 15,8\nfill '#1E63C4'\nrectangle 12,3.3 14,7.2\n"
            printf "stroke '#0D2A5A' stroke-width 0.7 fill white\nrectangle 5,11.5 17,20\n"; text_lines 7 15 14 2.5 2 '#90A4AE';;
  sys_delete) printf "stroke '#37474F' stroke-width 1 fill '#B0BEC5'\npath 'M 4.5,6.5 L 17.5,6.5 L 16.3,20.5 L 5.7,20.5 Z'\nfill '#78909C'\nroundrectangle 3,4 19,6.5 0.8,0.8\nfill none\nrectangle 8.5,2 13.5,4\n"
            printf "stroke '#546E7A' stroke-width 1 fill none\nline 8.3,9 8.6,18\nline 11,9 11,18\nline 13.7,9 13.4,18\n";;
  sys_new) page 3 2 17 20.5; sparkle 16.5 16.5 5.5 '#FFD600';;
  sys_clean_text) page 2 1.5 16 19; text_lines 4 13.5 7.5 2.8 4; badge_x 16.5 16.5 5;;
  sys_clean_photo) picture 1.5 3 17 16; badge_x 16.5 16.5 5;;
  sys22_clean_keyword) printf "stroke '#E65100' stroke-width 1 fill '#FFB74D'\npolygon 1.5,6 11,1.5 19,9.5 9.5,18.5 1.5,14\nstroke '#E65100' stroke-width 0.8 fill white\ncircle 6,8.5 6,10.2\n"; badge_x 16.5 16.5 5;;
  sys_time) printf "stroke '#37474F' stroke-width 1.4 fill white\ncircle 11,11.5 11,21\nstroke '#37474F' stroke-width 0.9 fill none\nline 11,3.6 11,5\nline 11,18 11,19.4\nline 3.1,11.5 4.5,11.5\nline 17.5,11.5 18.9,11.5\n"
            printf "stroke '#1565C0' stroke-width 1.5\nline 11,11.5 11,6.3\nline 11,11.5 15,13.6\nstroke none fill '#E53935'\ncircle 11,11.5 11,12.5\n";;
  sys_open_text) page 6 1.5 18 14; text_lines 8 15.5 6 2.5 3; folder 1.5 8 20.5 20.5;;
  sys_open_photo) picture 5 2 19 13; folder 1.5 8 20.5 20.5;;
  sys_weather) place -1 -1 0.72 "$(weather_mvg Sun_part_Cloud)";;
  sys_finite) printf "stroke '#00695C' stroke-width 1 fill '#B2DFDB'\npath 'M 3,2.5 L 19,2.5 Q 21,2.5 21,4.5 L 21,13 Q 21,15 19,15 L 10,15 L 5,19.5 L 6,15 L 3,15 Q 1,15 1,13 L 1,4.5 Q 1,2.5 3,2.5 Z'\n"
            text_lines 4.5 17.5 6 3 3 '#00695C';;
  sys_smile|face-smile) smiley22;;
  sys_preview) page 3 1.5 19 20.5; text_lines 5.5 16.5 5.5 2.5 2 '#B0BEC5'
            printf "stroke '#263238' stroke-width 1 fill white\npath 'M 2.5,14 Q 11,6 19.5,14 Q 11,22 2.5,14 Z'\nstroke none fill '#1E88E5'\ncircle 11,14 11,17\nfill '#0D2A5A'\ncircle 11,14 11,15.5\nfill white\ncircle 10,13 10,13.7\n";;
  reload) printf "stroke '#2E7D32' stroke-width 2.6 fill none\npath 'M 17.6,8.5 A 7.5,7.5 0 1,0 18.2,14.5'\nstroke '#1B5E20' stroke-width 0.7 fill '#43A047'\npolygon 13.3,8.5 20.5,2.8 20.5,10.5\n";;
  back_year|go_year|back_month|go_month|back_week|go_week|back_day|go_day)
            local dir=${1%%_*} unit=${1##*_} band l
            case $unit in year) band='#8E24AA'; l=Y;; month) band='#1E88E5'; l=M;; week) band='#00897B'; l=W;; day) band='#F4511E'; l=D;; esac
            calendar 4.5 2 17.5 15 "$band"; letter $l 7.8 7.2 14.2 13.2
            if [ $dir = back ]; then block_arrow left 1.5 17 18.3 3 '#FFB300' '#8D5A00'; else block_arrow right 5 20.5 18.3 3 '#FFB300' '#8D5A00'; fi;;
  go-previous) block_arrow left 1.5 20.5 11 7 '#42A5F5' '#0D47A1';;
  go-next) block_arrow right 1.5 20.5 11 7 '#42A5F5' '#0D47A1';;
  go-previous1) chevron left 11 11 7 '#1B5E20' 4.2; chevron left 11 11 7 '#66BB6A' 2.2;;
  go-next1) chevron right 11 11 7 '#1B5E20' 4.2; chevron right 11 11 7 '#66BB6A' 2.2;;
  go-first) printf "stroke '#0D47A1' stroke-width 0.9 fill '#42A5F5'\nrectangle 2,3.5 5,18.5\n"; block_arrow left 5.5 20.5 11 6.5 '#42A5F5' '#0D47A1';;
  go-last) printf "stroke '#0D47A1' stroke-width 0.9 fill '#42A5F5'\nrectangle 17,3.5 20,18.5\n"; block_arrow right 1.5 16.5 11 6.5 '#42A5F5' '#0D47A1';;
  go-home) place -1 -1 1 "$(emoji_mvg 430)" | sed 's/^translate -1,-1$/translate -1,-1.5/; s/^scale 1,1$/scale 1,1/';;
  sys_view_oneday_two_window) calendar 1 3 10.5 20 '#F4511E'; calendar 11.5 3 21 20 '#1E88E5'; text_lines 2.8 8.8 10 3 3; text_lines 13.3 19.3 10 3 3;;
  sys_view2) printf "stroke '#37474F' stroke-width 1 fill white\nrectangle 1,2.5 10.5,19.5\nrectangle 11.5,2.5 21,19.5\nstroke none fill '#90CAF9'\nrectangle 1.5,3 10,5.5\nrectangle 12,3 20.5,5.5\n"
            printf "stroke '#B0BEC5' stroke-width 0.8 fill '#ECEFF1'\nrectangle 2.5,7 9,12\nrectangle 2.5,13.2 9,18.2\nrectangle 13,7 19.5,12\nrectangle 13,13.2 19.5,18.2\n";;
  sys_simple_find) magnifier 9 9 6.3;;
  system-search) page 1.5 1.5 14 17; text_lines 3.5 11 6 2.6 4; magnifier 13.5 12.5 4.6
            printf "stroke '#1B5E20' stroke-width 0.6 fill '#43A047'\ncircle 4.8,18 4.8,21.6\nstroke white stroke-width 1.1\nline 3,18 6.6,18\nline 4.8,16.2 4.8,19.8\n";;
  sys22_oneclick-search) magnifier 8.5 8.5 6; place 11 8 0.55 "$(emoji_mvg 418)";;
  sys_clear) magnifier 8.5 8.5 6; badge_x 16.5 16.5 5;;
  sys_add) printf "stroke '#1B5E20' stroke-width 1 fill '#43A047'\ncircle 11,11 11,20.5\nstroke white stroke-width 2.8\nline 6,11 16,11\nline 11,6 11,16\n";;
  sys_remove) printf "stroke '#8E0000' stroke-width 1 fill '#E53935'\ncircle 11,11 11,20.5\nstroke white stroke-width 2.8\nline 6,11 16,11\n";;
  sys_gridcompress) sheet_grid 6.5 3 15.5 19 2 4 '#81C784' 0
            block_arrow right 0.5 6.5 11 2.6 '#FFB300' '#8D5A00'; block_arrow left 15.5 21.5 11 2.6 '#FFB300' '#8D5A00';;
  'change_D&F22') printf "stroke '#37474F' stroke-width 1 fill '#FFF8E1'\nrectangle 1,2 9.5,20\n"; text_lines 2.5 8 5 2.6 6 '#B0A070'
            printf "stroke '#37474F' stroke-width 0.9 fill '#E3F2FD'\nrectangle 13.5,2 21,7\nrectangle 13.5,8.5 21,13.5\nrectangle 13.5,15 21,20\n"
            printf "stroke '#E65100' stroke-width 1.3 fill none\nline 10.3,8 12.7,8\nline 10.3,14 12.7,14\nstroke none fill '#E65100'\npolygon 13,8 11.3,6.3 11.3,9.7\npolygon 10,14 11.7,12.3 11.7,15.7\n";;
  change_Title) printf "stroke '#4A148C' stroke-width 1 fill '#7E57C2'\npolygon 1.5,2.5 14.5,2.5 14.5,6.5 10,6.5 10,19.5 6,19.5 6,6.5 1.5,6.5\n"
            printf "stroke '#E65100' stroke-width 1.4 fill none\nline 18,5 18,17\nstroke none fill '#E65100'\npolygon 18,1.5 15.2,5.5 20.8,5.5\npolygon 18,20.5 15.2,16.5 20.8,16.5\n";;
  sys_calendar) calendar 2 3 20 20.5 '#E53935'
            awk 'BEGIN{ printf "stroke none fill \x27#78909C\x27\n"; for (r=0;r<3;r++) for (c=0;c<4;c++) printf "rectangle %g,%g %g,%g\n", 4.5+c*3.6, 9.5+r*3.4, 6.5+c*3.6, 11.3+r*3.4 }'
            printf "stroke none fill '#E53935'\nrectangle 15.3,16.3 17.3,18.1\n";;
  sys_color_open) printf "stroke '#6D4C41' stroke-width 1 fill '#FFE0B2'\npath 'M 11,1.5 Q 20.5,1.5 20.5,10 Q 20.5,15 16,15 Q 13.5,15 13.5,17.2 Q 13.5,20.5 11,20.5 Q 1.5,20.5 1.5,11 Q 1.5,1.5 11,1.5 Z'\n"
            printf "stroke none fill '#E53935'\ncircle 6.5,8 6.5,9.9\nfill '#FDD835'\ncircle 11,5.5 11,7.4\nfill '#43A047'\ncircle 15.8,7.5 15.8,9.4\nfill '#1E88E5'\ncircle 5.6,13.5 5.6,15.4\nfill '#8E24AA'\ncircle 10,16.5 10,17.9\n";;
  sys22_clear) printf "push graphic-context\ntranslate 11,11\nrotate -35\ntranslate -11,-11\nstroke '#37474F' stroke-width 1 fill '#F48FB1'\nroundrectangle 3,7 12,15 1,1\nfill '#64B5F6'\nroundrectangle 12,7 20,15 1,1\npop graphic-context\n"
            printf "stroke '#90A4AE' stroke-width 1 fill none\nline 2,20.5 12,20.5\n";;
  esac
}

mini_mvg() {  # 16 x 16 pictures
  case $1 in
  mini_clear) badge_x 8 8 7;;
  mini_fileopen) folder 1 2.5 15 14;;
  resize) printf "stroke '#607D8B' stroke-width 1.4 fill none\nline 14.5,4 4,14.5\nline 14.5,8.5 8.5,14.5\nline 14.5,12.5 12.5,14.5\nstroke '#1E88E5' stroke-width 1.2\nline 1.5,1.5 6,1.5\nline 1.5,1.5 1.5,6\nline 1.5,1.5 6,6\n";;
  esac
}

TOOL_NAMES="sys_memo sys_memo_simple sys_toki sys_view_diary sys_gridfiler sys_griddiary sys_gridfilelist sys_edit
sys_saijiki preferences-system help-browser sys22_exit sys_save sys_delete sys_new sys_clean_text sys_clean_photo
sys22_clean_keyword sys_time sys_open_text sys_open_photo sys_weather sys_finite sys_smile face-smile sys_preview
reload back_year go_year back_month go_month back_week go_week back_day go_day go-previous go-next go-previous1
go-next1 go-first go-last go-home sys_view_oneday_two_window sys_view2 sys_simple_find system-search
sys22_oneclick-search sys_clear sys_add sys_remove sys_gridcompress change_D&F22 change_Title sys_calendar
sys_color_open sys22_clear"
MINI_NAMES="mini_clear mini_fileopen resize"

make_tools() {  # make_tools RESDIR
  local name
  for name in $TOOL_NAMES; do render "$1/$name.png" 22 "$(tool_mvg "$name")"; done
  for name in $MINI_NAMES; do render "$1/$name.png" 16 "$(mini_mvg "$name")"; done
}
