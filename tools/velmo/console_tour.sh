#!/usr/bin/env bash
# A short tour of the console `velmo` on a running simulator (velmo sim; the
# main job, tools/tour.sh, starts one): the device list, writes and reads, a
# block load, a console script, a command file, an event program, the
# dictionary, a shell session with a watched move, a trace and a flash write.
# Each `velmo` run is a process of its own on the same controller, so what
# one run writes the next reads back, and a move one run starts the next ones
# watch finishing.
# Usage: tools/velmo/console_tour.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build/default}" && pwd)
velmo="$build/tools/velmo/velmo"
cd "$(dirname "$0")/../.."
examples=tools/velmo/examples

# Prints the command as one would type it, quoting words with blanks.
say() {
    local line="\$ velmo" word
    for word in "$@"; do
        if [[ "$word" == *" "* ]]; then line+=" '$word'"; else line+=" $word"; fi
    done
    echo
    echo "$line"
}
show() {
    say "$@"
    "$velmo" "$@"
}
# A step that is meant to fail: its exit status 1 is shown, not fatal.
show_refusal() {
    say "$@"
    local status=0
    "$velmo" "$@" || status=$?
    echo "(exit status $status)"
    [ "$status" -eq 1 ]
}

show list
show exec "wr tgpos 5000 1" "rd tgpos 1" "wr waitfilt ffffh" "rd waitfilt"
show exec -c 1 "wr gear &pos 2" "rd gear 2" "wt proffin 2" "rd pos 2"
show exec "LD tgvel 2 -100 1 3" "rd tgvel 3" "rd tsmod 3"
show_refusal exec "wr curvel 10 0" "rd tgvel 8" "LD tgvel 3 100 200"
show_refusal run "$examples/console-script.txt"
show run "$examples/command-file.txt"
show event "$examples/follow.ev"
show_refusal event -d 0 /dev/null 1
show params 'tgp*'
echo
echo '$ velmo shell    (its lines from standard input, each shown after "> ")'
# The command file above left axis 0 at accel 500 on the simulator: back to
# the default first, so the move takes a second, not twelve.
lines=("wr accel 100000 0" "wr tgpos 20000 0" "wr mov -1 0" "watch -i 100 -n 12 --csv pos,curvel,status 0" \
    "wait -t 5 proffin 0 ffffh" "rd pos")
printf '> %s\n' "${lines[@]}"
printf '%s\n' "${lines[@]}" | "$velmo" shell
show exec --trace "wr tgpos 5000 1"
image=$(mktemp)
trap 'rm -f "$image"' EXIT
head -c 3000 /dev/urandom >"$image"
show flash write "$image"

# The simulator keeps its state from one run to the next: the block load and
# the command file above wrote these.
show exec "rd tgvel 3" "rd dist 1"
# A move of axis 0 back past its start and an origin search of axis 3 (bit
# 15 of homeseq: the negative direction), started by one run and watched by
# the next ones.
show exec "wr tgpos -10000 0" "wr mov 1 0" "wr homeseq 8000h 3" "wr home 1 3"
for i in $(seq 40); do
    say exec "rd pos 0" "rd proffin 0" "rd pos 3" "rd proffin 3"
    watched=$("$velmo" exec "rd pos 0" "rd proffin 0" "rd pos 3" "rd proffin 3")
    echo "$watched"
    # Both done once neither proffin reads 0.
    [[ "$watched" != *"= 0 (0x0000)"* ]] && break
    sleep 0.25
done
show exec "rd pos 0" "rd hmposp 3" "rd error 3"
