#!/usr/bin/env bash
# Regenerates every picture in assets/ from Debian packages (ImageMagick and fonts).
#   assets/intro1.gif .. intro10.gif   431 x 255 interlaced GIF frames of the 3-D title
#   assets/background.gif              640 x 480 abstract picture in orange, yellow and black
#   assets/murmelot.ico                32 x 32, 16 colours: the title in red letters on black
#   assets/icons/murmelot-N.png         the same design for the hicolor icon theme (N = 32 48 64 128 256),
#                                      and its M alone at the small sizes (N = 16 24)
#   assets/help.ico                    notepad page, 32 x 32 and 16 x 16, 16 colours
#   assets/web/murmelot-N.png           the icon for the browser app (N = 192 512), and
#   assets/web/murmelot-maskable-512.png its lettering inside the circle every mask keeps
#   assets/web/title.png               the intro's last frame's lettering without its sky, half size
# Usage: tools/make-assets.sh        (installs missing packages when run as root)
# The output is deterministic: running it again gives byte-identical files.
set -euo pipefail

"$(dirname "${BASH_SOURCE[0]}")/deps.sh" assets

TITLE_FONT=/usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf   # fonts-urw-base35
ICON_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf        # fonts-dejavu-core
for f in "$TITLE_FONT" "$ICON_FONT"; do
    [ -r "$f" ] || { echo "font not found: $f" >&2; exit 1; }
done

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/assets
mkdir -p "$out/icons" "$out/web"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

export LC_ALL=C
# No dates or other varying text in the written files.
PNG_OUT=(-strip -depth 8 -define png:exclude-chunks=date,time)

# Tiny raster helper: reads drawing commands, writes an XPM with the palette given as arguments
# ("c #rrggbb" pairs, '.' is the background).  Commands:
#   N size | r x0 y0 x1 y1 ch (filled rectangle) | t x y pattern ('.' leaves a pixel alone)
#   g x y glyph-line (pattern whose 'x' pixels get the row colour letter a..h of the line)
#   e (one-pixel extrusion down-right in colour 's' behind everything drawn)
xpm() { # out.xpm "c #rrggbb" ...
    local file=$1; shift
    awk -v pal="$*" '
      $1=="N" { N=$2; for (y=0;y<N;y++) for (x=0;x<N;x++) C[x,y]="." }
      $1=="r" { for (y=$3;y<=$5;y++) for (x=$2;x<=$4;x++) C[x,y]=$6 }
      $1=="t" { for (i=1;i<=length($4);i++) { c=substr($4,i,1); if (c!=".") C[$2+i-1,$3]=c } }
      $1=="e" { for (y=N-1;y>0;y--) for (x=N-1;x>0;x--)
                  if (C[x,y]=="." && C[x-1,y-1] ~ /[a-h]/) C[x,y]="s" }
      END {
        n = split(pal, P, " ")
        print "/* XPM */"; print "static char *icon[] = {"; print "\"" N " " N " " n/2 " 1\","
        for (i=1;i<=n;i+=2) print "\"" P[i] " c " P[i+1] "\","
        for (y=0;y<N;y++) { s=""; for (x=0;x<N;x++) s=s C[x,y]; print "\"" s "\"" (y<N-1?",":"") }
        print "};" }' > "$file"
}

make_intro() {
###########################################################################
# Intro frames: "The Murmelot" in gold, extruded and bevelled, on a night sky.
# A shine sweeps across the letters from frame 1 to frame 10.
###########################################################################
S=2                                   # drawn at twice the size, then reduced
W=$((431*S)) H=$((255*S))
D=$((10*S))                           # depth of the extrusion
title_line() { # text pointsize dx dy out
    convert -size ${W}x${H} xc:black -fill white -font "$TITLE_FONT" -gravity center \
        -pointsize $(( $2*S )) -annotate "$3$4" "$1" -alpha off -colorspace gray "$5"
}
title_line "The" 54 -$((118*S)) -$((38*S)) l1.miff
title_line "Murmelot" 79 -$((6*S)) +$((30*S)) l2.miff
convert l1.miff l2.miff -compose lighten -composite mask.miff

metal() { # line-mask out : polished gold gradient with a dark horizon, fitted to the line's height
    local h y a b c
    read -r h y < <(convert "$1" -trim -format "%h %Y\n" info:)
    y=${y#+}; a=$(( h*46/100 )); b=$(( h*8/100 )); c=$(( h - a - b ))
    convert \( -size ${W}x$a gradient:"#fffbe0-#f2b21e" \) \
            \( -size ${W}x$b gradient:"#7a3a06-#b85a0c" \) \
            \( -size ${W}x$c gradient:"#e07a10-#ffe27a" \) -append \
            -background "#ffe27a" -gravity north -splice 0x$y -extent ${W}x${H} "$2"
}
metal l1.miff g1.miff
metal l2.miff g2.miff
convert g2.miff g1.miff l1.miff -compose over -composite facecol.miff

# Sides: copies of the letters stepped down-right, lit by the direction of the outline.
convert mask.miff -blur 0x$((1*S)) -shade 330x20 -auto-level -level 0%,100%,0.8 side_shade.miff
args=()
for ((i=D; i>=1; i--)); do
    args+=( \( side_shade.miff \( -size ${W}x${H} xc:"rgb(235,90,15)" \) -compose multiply -composite
               -modulate $(( 100 - i*50/D )) mask.miff -compose copyopacity -composite -repage +$i+$i \) )
done
convert -size ${W}x${H} xc:none "${args[@]}" -background none -compose over -layers flatten side.miff

# Face: gold, bevelled edges, a thin dark rim between face and sides.
convert mask.miff -blur 0x$((2*S)) -shade 120x30 -auto-level -level 0%,100%,1.2 bevel.miff
convert facecol.miff bevel.miff -compose hardlight -composite \
    \( mask.miff -morphology edgein disk:1.5 -negate \) -compose multiply -composite \
    mask.miff -compose copyopacity -composite face_base.miff

# Night sky with a few fixed stars.
stars=()
while read -r x y r b c; do
    stars+=( -fill "rgb($b,$b,$c)" -draw "circle $x,$y $(( x + r )),$y" )
done < <(awk -v W=$W -v H=$H -v S=$S 'BEGIN { s = 12345
    for (n = 0; n < 34; n++) {
        s = (s*1103515245 + 12345) % 2147483648; x = s % W
        s = (s*1103515245 + 12345) % 2147483648; y = s % int(H*62/100)
        s = (s*1103515245 + 12345) % 2147483648; r = (s % 3 == 0) ? 2*S : S
        b = 90 + s % 110; c = b + 30; if (c > 255) c = 255
        print x, y, r, b, c } }')
convert -size ${W}x${H} radial-gradient:"#28205a-#05030c" "${stars[@]}" bg.miff
convert side.miff -alpha extract -blur 0x$((4*S)) -level 0,200% shadow.miff

# The shine: a broad and a narrow band, slanted, cut from a wide strip at a new place each frame.
BW=$((W*3)) sw=$((28*S))
convert -size ${BW}x1 xc: \
    -fx "exp(-pow((i-$((BW/2)))/$sw,2))+0.5*exp(-pow((i-$((BW/2+60*S)))/$((sw/3)),2))" \
    -scale ${BW}x${H}! -background black -shear -28x0 +repage \
    -gravity center -crop ${BW}x${H}+0+0 +repage +gravity band.miff

yb=$(convert side.miff -alpha extract -trim -format "%[fx:page.y+h]" info:)   # foot of the letters
for k in 0 1 2 3 4 5 6 7 8 9; do
    x=$(( BW/2 - ( -W*2/100 + k*W*112/900 ) ))
    convert side.miff \
        \( face_base.miff \( band.miff -crop ${W}x${H}+$x+0 +repage \) -compose screen -composite \
           mask.miff -compose copyopacity -composite \) -compose over -composite text.miff
    # reflection on the floor, fading out below the letters
    convert text.miff -background black -flatten -flip -roll +0+$((2*yb - H + 1)) \
        \( -size ${W}x$yb xc:black -size ${W}x$((30*S)) gradient:gray50-black -size ${W}x${H} xc:black \
           -append -crop ${W}x${H}+0+0 +repage \) -compose multiply -composite reflection.miff
    convert bg.miff reflection.miff -compose screen -composite \
        \( shadow.miff -background black -alpha shape -repage +$((3*S))+$((3*S)) \) -compose over -flatten \
        text.miff -compose over -composite \
        -resize 50% -dither Riemersma -colors 255 -interlace GIF "$out/intro$((k+1)).gif"
done
# The browser page's title: the letters of the last frame alone, to stand on the page's own colours.
convert text.miff -trim +repage -resize 50% "${PNG_OUT[@]}" "$out/web/title.png"
}

make_background() {
###########################################################################
# Background: glowing ribbons of orange and yellow on black.  The two wide
# light ribbons lie behind the two black-text labels of the working layout
# (about 30..41 % and 60..80 % of the height).
###########################################################################
BW=640 BH=480
convert -size ${BW}x${BH} gradient:black-white T.miff
n=0
ribbon() { # centre amplitude frequency phase width power weight (all as fractions of the picture)
    n=$((n+1))
    convert -size ${BW}x1 xc: -fx "$1+$2*sin(2*pi*($3*i/w+$4))" -scale ${BW}x${BH}! C.miff
    convert -size 1x2048 xc: -fx "$7*exp(-pow((j/(h-1))/$5,$6))" lut.miff
    convert T.miff C.miff -compose difference -composite lut.miff -clut r$n.miff
}
ribbon 0.355 0.016 1.2 0.15 0.095 3 0.94
ribbon 0.71  0.02  0.9 0.55 0.105 3 0.94
ribbon 0.10  0.06  0.8 0.3  0.04  2 0.72
ribbon 0.53  0.05  1.1 0.8  0.03  2 0.55
ribbon 0.93  0.05  0.7 0.1  0.045 2 0.7
ribbon 0.24  0.08  2.0 0.6  0.018 2 0.45
ribbon 0.82  0.07  1.6 0.2  0.016 2 0.42
convert -size ${BW}x${BH} xc: -sparse-color Barycentric "0,0 black $BW,0 gray(50%) 0,$BH gray(30%)" \
    -function Sinusoid 2.6,0,0.09,0.09 haze.miff
convert r1.miff r2.miff -compose lighten -composite main.miff
convert main.miff -negate main_inv.miff
convert r3.miff r4.miff r5.miff r6.miff r7.miff -background black -compose lighten -flatten \
    \( haze.miff main_inv.miff -compose multiply -composite \) -compose plus -composite \
    \( -size ${BW}x${BH} radial-gradient:white-gray45 \) -compose multiply -composite \
    main.miff -compose lighten -composite vmap.miff
convert \( -size 1x60 gradient:"#000000-#3a0a00" \) \( -size 1x60 gradient:"#3a0a00-#c83c00" \) \
    \( -size 1x50 gradient:"#c83c00-#ff8c00" \) \( -size 1x46 gradient:"#ff8c00-#ffd21e" \) \
    \( -size 1x40 gradient:"#ffd21e-#fff3b8" \) -append fire.miff
convert vmap.miff -colorspace sRGB fire.miff -clut -dither Riemersma -remap fire.miff -interlace GIF "$out/background.gif"
}

make_icons() {
###########################################################################
# Main window icon, 32 x 32: "The / Mur / melot" in a bold pixel font,
# red shading from top to bottom of each line, a dark red extrusion, on black.
###########################################################################
glyphs='
T|xxxxxx xxxxxx ..xx.. ..xx.. ..xx.. ..xx.. ..xx.. ..xx..
h|xx... xx... xxxx. xxxxx xx.xx xx.xx xx.xx xx.xx
e|..... ..... .xxx. xx.xx xxxxx xx... xx..x .xxx.
M|xx....xx xxx..xxx xxxxxxxx xx.xx.xx xx....xx xx....xx xx....xx xx....xx
u|..... ..... xx.xx xx.xx xx.xx xx.xx xx.xx .xxxx
r|..... ..... xx.xx xxxx. xxx.. xx... xx... xx...
m|........ ........ xxxxxxx. xxxxxxxx xx.xx.xx xx.xx.xx xx.xx.xx xx.xx.xx
l|xx xx xx xx xx xx xx xx
o|..... ..... .xxx. xx.xx xx.xx xx.xx xx.xx .xxx.
t|.... .xx. xxxx .xx. .xx. .xx. .xx. ..xx'
{
    echo "N 32"
    awk -v glyphs="$glyphs" 'BEGIN {
        n = split(glyphs, gl, "\n")
        for (k = 1; k <= n; k++) { if (gl[k] == "") continue
            split(gl[k], p, "|"); nr = split(p[2], rows, " ")
            for (r = 1; r <= nr; r++) G[p[1], r-1] = rows[r]; GW[p[1]] = length(rows[1]) }
        nl = split("The|1 Mur|11 melot|21", L, " ")
        for (k = 1; k <= nl; k++) { split(L[k], q, "|"); s = q[1]; top = q[2]
            w = -1; for (c = 1; c <= length(s); c++) w += GW[substr(s, c, 1)] + 1
            x0 = int((32 - (w + 1)) / 2)
            for (c = 1; c <= length(s); c++) { g = substr(s, c, 1)
                for (r = 0; r < 8; r++) { row = G[g, r]; gsub(/x/, substr("abcdefgh", r+1, 1), row)
                    print "t", x0, top + r, row }
                x0 += GW[g] + 1 } } }'
    echo "e"
} | xpm m32.xpm . "#000000" s "#5c0000" a "#ff8a6a" b "#ff5a44" c "#ff3a2c" d "#f42418" \
               e "#e01610" f "#c80c08" g "#b00404" h "#980000"
convert m32.xpm -colors 16 -compress None "$out/murmelot.ico"
convert m32.xpm "${PNG_OUT[@]}" "$out/icons/murmelot-32.png"

# The other icon sizes: the same three lines, drawn in an outline font with a
# real extrusion and bevel, at four times the size and then reduced.
big_icon() { # size out
    local N=$1 S D i k args=() bx by bw bh h y a b text dy points lines=()
    S=$(( N <= 64 ? N*4 : N*2 ))
    D=$(( S/40 + 1 ))
    # Three lines of text cannot be read below 32 pixels: the small sizes show the M alone.
    if ((N < 32)); then
        text=(M) dy=(0) points=80
    else
        text=(The Mur melot) dy=(-31 -1 29) points=30
    fi
    for k in "${!text[@]}"; do
        convert -size ${S}x${S} xc:black -fill white -font "$ICON_FONT" -gravity center \
            -pointsize $(( S*points/100 )) -annotate +0$( printf '%+d' $(( S*${dy[k]}/100 )) ) "${text[k]}" \
            -alpha off -colorspace gray il$k.miff
        lines+=(il$k.miff)
    done
    convert "${lines[@]}" -compose lighten -background black -flatten bm.miff
    read -r bx by bw bh < <(convert bm.miff -trim -format "%X %Y %w %h\n" info:)
    bx=${bx#+}; by=${by#+}
    # centre the block (with its extrusion) in the square
    local ox=$(( (S - bw - D)/2 - bx )) oy=$(( (S - bh - D)/2 - by ))
    for k in "${!text[@]}"; do
        convert il$k.miff -roll $(printf '%+d%+d' $ox $oy) il$k.miff
    done
    convert "${lines[@]}" -compose lighten -background black -flatten bm.miff
    # per-line red gradient on the face
    convert -size ${S}x${S} xc:"#b80000" face.miff
    for k in "${!text[@]}"; do
        read -r h y < <(convert il$k.miff -trim -format "%h %Y\n" info:)
        y=${y#+}
        convert face.miff \( -size ${S}x$h gradient:"#ff5a42-#a80000" \) -geometry +0+$y -compose over -composite face.miff
    done
    convert bm.miff -blur 0x$(( S/200 + 1 )) -shade 300x25 -auto-level -level 10%,100% bs.miff
    for ((i=D; i>=1; i--)); do
        args+=( \( bs.miff \( -size ${S}x${S} xc:"rgb(170,10,5)" \) -compose multiply -composite
                   -modulate $(( 100 - i*50/D )) bm.miff -compose copyopacity -composite -repage +$i+$i \) )
    done
    convert -size ${S}x${S} xc:none "${args[@]}" -background none -compose over -layers flatten bside.miff
    convert bm.miff -blur 0x$(( S/120 + 1 )) -shade 120x35 -auto-level -level 0,100%,1.1 bb.miff
    convert face.miff bb.miff -compose hardlight -composite \
        \( bm.miff -morphology edgein disk:1 -negate -level 40%,100% \) -compose multiply -composite \
        bm.miff -compose copyopacity -composite bface.miff
    convert -size ${S}x${S} xc:black bside.miff -compose over -composite bface.miff -compose over -composite \
        -resize ${N}x${N} "${PNG_OUT[@]}" "$2"
}
for N in 16 24 48 64 128 256; do big_icon $N "$out/icons/murmelot-$N.png"; done
for N in 192 512; do big_icon $N "$out/web/murmelot-$N.png"; done
# A maskable icon may be cut to any shape that keeps the middle circle of 80 % of its width:
# the lettering is made small enough that its corners stay inside that circle (with 5 % to
# spare), on black to the edges.
local w h scale
read -r w h < <(convert "$out/web/murmelot-512.png" -fuzz 8% -trim -format "%w %h\n" info:)
scale=$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%d", 100 * 512 * 0.8 * 0.95 / sqrt(w*w + h*h) }')
convert "$out/web/murmelot-512.png" -fuzz 8% -trim +repage -resize "$scale%" \
    -background black -gravity center -extent 512x512 "${PNG_OUT[@]}" "$out/web/murmelot-maskable-512.png"

###########################################################################
# Help window icon: a spiral-bound notepad page with lines of text.
###########################################################################
HELP_PAL=(. None k "#000000" w "#ffffff" g "#c0c0c0" h "#404040" b "#000080" r "#c00000" s "#808080" S "#e8e8e8")
xpm h32.xpm "${HELP_PAL[@]}" <<'EOF'
N 32
r 6 4 28 30 h
r 4 3 26 29 k
r 5 4 25 28 w
r 25 4 25 28 g
r 5 28 25 28 g
t 7 8 rrrrr.rrrrrrr
t 7 11 bbbb.bbbbbb.bbbb
t 7 14 bbbbbbb.bbb.bbbbb
t 7 17 bbb.bbbbb.bbbbbbb
t 7 20 bbbbbb.bbbb.bbbb
t 7 23 bbbbb.bbbbbbb.bb
t 7 26 bbbbbbbb.bbb
t 7 1 .ss..ss..ss..ss..ss
t 7 2 sSk.sSk.sSk.sSk.sSk
t 7 3 sSk.sSk.sSk.sSk.sSk
t 7 4 sSk.sSk.sSk.sSk.sSk
t 7 5 .kk..kk..kk..kk..kk
EOF
xpm h16.xpm "${HELP_PAL[@]}" <<'EOF'
N 16
r 3 2 14 15 h
r 2 1 13 14 k
r 3 2 12 13 w
r 12 2 12 13 g
r 3 13 12 13 g
t 4 5 rrr.rrrr
t 4 7 bbbbb.bbb
t 4 9 bb.bbbbbb
t 4 11 bbbb.bbb
t 4 0 s..s..s..s
t 4 1 S..S..S..S
t 4 2 k..k..k..k
EOF
convert h32.xpm h16.xpm -colors 16 -compress None "$out/help.ico"
}

# The three groups are independent: run them side by side, each in its own directory.
mkdir intro background icons
( cd background && make_background ) & bg_pid=$!
( cd icons && make_icons ) & icons_pid=$!
( cd intro && make_intro )
wait "$bg_pid"
wait "$icons_pid"
echo "assets written to $out"
