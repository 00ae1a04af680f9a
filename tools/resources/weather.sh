# Weather symbols (32 x 32): sun, cloud, rain (umbrella with drops), snow (crystal), and the two
# severe kinds. "A_part_B" is A large with B small in the lower right corner; "A_then_B" is A small
# at the upper left, B small at the lower right, and an arrow leading from A to B.

W_SUN="
stroke '#F08C00' stroke-width 1.6 fill none
line 16,2.2 16,5.2
line 16,26.8 16,29.8
line 2.2,16 5.2,16
line 26.8,16 29.8,16
line 6.2,6.2 8.3,8.3
line 23.7,23.7 25.8,25.8
line 6.2,25.8 8.3,23.7
line 23.7,8.3 25.8,6.2
stroke '#E07000' stroke-width 1.2 fill '#FFC107'
circle 16,16 16,23.5
stroke none fill '#FFE082'
circle 13.5,13.5 13.5,16
"

# cloud_shape FILL EDGE: a cloud drawn as one outlined silhouette (outline pass, then fill pass).
cloud_shape() {
  local fill=$1 edge=$2 parts="
circle 10,19 10,24.5
circle 17,14.5 17,22
circle 24,19.5 24,24.5
roundrectangle 5,18 28,25.5 3.5,3.5
"
  printf "stroke '%s' stroke-width 2.4 fill '%s'\n%s\nstroke none fill '%s'\n%s\n" "$edge" "$edge" "$parts" "$fill" "$parts"
}
W_CLOUD="$(cloud_shape '#F2F5F8' '#6B7C8F')"
W_DARK_CLOUD="$(cloud_shape '#8C99A8' '#3E4A57')"

W_RAIN="
stroke '#0D47A1' stroke-width 1.2 fill '#2196F3'
path 'M 3.5,16.5 A 12.5,11 0 0,1 28.5,16.5 Q 25.4,14.2 22.3,16.5 Q 19.2,14.2 16,16.5 Q 12.8,14.2 9.7,16.5 Q 6.6,14.2 3.5,16.5 Z'
stroke '#0D47A1' stroke-width 1.5 fill none
path 'M 16,16.5 L 16,26.5 Q 16,29.5 13.3,29.5 Q 11,29.5 11,27.2'
line 16,3 16,5.5
stroke '#1565C0' stroke-width 0.8 fill '#64B5F6'
path 'M 6,20 Q 4.2,23.2 4.2,24.2 A 1.8,1.8 0 0,0 7.8,24.2 Q 7.8,23.2 6,20 Z'
path 'M 25,20.5 Q 23.2,23.7 23.2,24.7 A 1.8,1.8 0 0,0 26.8,24.7 Q 26.8,23.7 25,20.5 Z'
"

snow_crystal() {  # snow_crystal CX CY R WIDTH
  local cx=$1 cy=$2 r=$3 w=$4 pass mvg=""
  for pass in "'#0D5FA6' $w" "'#E1F5FE' $(awk "BEGIN{print $w*0.45}")"; do
    set -- $pass
    mvg+="stroke $1 stroke-width $2 fill none
$(awk -v cx=$cx -v cy=$cy -v r=$r 'BEGIN{pi=atan2(0,-1);
  for(k=0;k<6;k++){a=pi/2+k*pi/3; x=cx+r*cos(a); y=cy-r*sin(a);
    printf "line %.2f,%.2f %.2f,%.2f\n", cx,cy,x,y;
    bx=cx+0.6*r*cos(a); by=cy-0.6*r*sin(a);
    for(s=-1;s<=1;s+=2){b=a+s*pi/4; printf "line %.2f,%.2f %.2f,%.2f\n", bx,by,bx+0.32*r*cos(b),by-0.32*r*sin(b)}}}')
"
  done
  printf '%s' "$mvg"
}
W_SNOW="$(snow_crystal 16 16 12.5 3.4)"

W_BOLT="
stroke '#9A5B00' stroke-width 1 fill '#FFD600'
polygon 15,17 10.5,25 14.5,25 12,31.5 21,22 16.8,22 19.5,17
"

W_BIGSNOW="$(place 0 -4 1 "$W_DARK_CLOUD")
$(snow_crystal 8 25.5 5 2.4)
$(snow_crystal 17.5 27 5 2.4)
$(snow_crystal 26 24.5 4.2 2.2)"

W_BIGRAIN="
stroke '#1565C0' stroke-width 1.5 fill none
line 7,22 4.5,28
line 11.5,23 9,29.5
line 24,22 21.5,28
line 28,21 25.5,27
$(place 0 -4 1 "$W_DARK_CLOUD")
$W_BOLT"

W_ARROW="
stroke '#FFFFFF' stroke-width 3.6 fill none
path 'M 19.5,5 L 26.5,5 L 26.5,10.5'
stroke '#D84315' stroke-width 1.8 fill none
path 'M 19.5,5 L 26.5,5 L 26.5,10.5'
stroke '#D84315' stroke-width 0.8 fill '#D84315'
polygon 23.5,10 29.5,10 26.5,14
"

weather_symbol() {  # the symbol for a word: Sun, Cloud, Rain, Snow
  case $1 in Sun) echo "$W_SUN";; Cloud) echo "$W_CLOUD";; Rain) echo "$W_RAIN";; Snow) echo "$W_SNOW";; esac
}

weather_mvg() {  # weather_mvg CODE
  local code=$1 a b
  case $code in
    Bigsnow) echo "$W_BIGSNOW"; return;;
    Bigrain) echo "$W_BIGRAIN"; return;;
    *_part_*) a=${code%%_part_*}; b=${code##*_part_}
      place -0.5 -0.5 0.84 "$(weather_symbol $a)"
      place 14.5 14.5 0.55 "$(weather_symbol $b)";;
    *_then_*) a=${code%%_then_*}; b=${code##*_then_*}; b=${code##*_then_}
      place -0.5 -0.5 0.6 "$(weather_symbol $a)"
      place 13.2 13.2 0.6 "$(weather_symbol $b)"
      echo "$W_ARROW";;
    *) weather_symbol $code;;
  esac
}

WEATHER_CODES="Sun Sun_part_Cloud Sun_part_Rain Sun_part_Snow Sun_then_Cloud Sun_then_Rain Sun_then_Snow
Cloud Cloud_part_Sun Cloud_part_Rain Cloud_part_Snow Cloud_then_Sun Cloud_then_Rain Cloud_then_Snow
Rain Rain_part_Sun Rain_part_Cloud Rain_part_Snow Rain_then_Sun Rain_then_Cloud Rain_then_Snow
Snow Snow_part_Sun Snow_part_Cloud Snow_part_Rain Snow_then_Sun Snow_then_Cloud Snow_then_Rain
Bigsnow Bigrain"

make_weather() {  # make_weather RESDIR
  local res=$1 n=0 code mvg
  for code in $WEATHER_CODES; do
    n=$((n + 1))
    mvg="$(weather_mvg $code)"
    render "$res/weather/weather$(printf %02d $n).png" 32 "$mvg"
    render_on white "$res/non_trans/weather$(printf %02d $n).png" 32 "$mvg"
  done
}
