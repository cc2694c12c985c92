#!/usr/bin/env bash
# The console's bash completion against the built console. Each case: the
# words typed so far (the last one is being completed), the completions that
# must be offered and those that must not. The table runs once on plain bash
# and once with the bash-completion library loaded, where there is one.
# usage: completion_test.sh COMPLETION_FILE CONSOLE_DIR WORK_DIR
set -u
completion=$1
export PATH="$2:$PATH"
rm -rf "$3" && mkdir -p "$3/files" && cd "$3/files" || exit 1
touch moves.txt program.ev other.dat

#      typed words             | offered              | not offered
cases=(
    "velmo ''                  | list exec run event help |"
    "velmo e                   | exec event           | list run"
    "velmo -                   | --help --version     | list"
    "velmo help ''             | list exec run event  |"
    "velmo help -              | --help               |"
    "velmo exec -              | -c -d --trace --help | list"
    "velmo exec -c ''          | 0 1                  | 2"
    "velmo exec -d ''          | 0                    | Velmo"
    "velmo exec --channel ''   | 0 1                  | 2"
    "velmo exec 'rd pos' -     | -c -d                |"
    "velmo run --device ''     | 0                    | moves.txt"
    "velmo run m               | moves.txt            | program.ev"
    "velmo run -c 1 ''         | moves.txt program.ev other.dat |"
    "velmo run moves.txt ''    |                      | moves.txt"
    "velmo event p             | program.ev           | moves.txt"
    "velmo event program.ev '' | 0 1                  | moves.txt"
    "velmo exec m              |                      | moves.txt"
    "velmo list ''             |                      | moves.txt list"
    "velmo flash ''            | id erase write       | moves.txt"
    "velmo flash -d 0 w        | write                | id"
    "velmo flash write ''      | moves.txt other.dat  | id"
    "velmo flash id ''         |                      | moves.txt"
    "velmo plot m              | moves.txt            |"
    "velmo plot moves.txt -    | -o --from --to --axes |"
    "velmo plot moves.txt -o o | other.dat            | moves.txt"
    "velmo sim --log m         | moves.txt            |"
    "velmo sim --con           | --controllers        |"
    "velmo sim ''              |                      | moves.txt"
    "velmo watch tgp           | tgpos tgp            | pos"
    "velmo watch pos,cur       | pos,curvel           | curvel"
    "velmo watch -i 100 pos '' | 0 7                  | pos"
    "velmo wait st             | status               |"
    "velmo wait -t 5 status '' | 0 7                  | status"
    "velmo wait status 1 ''    |                      | 0 status"
    "velmo params tgp          | tgpos tgp            |"
)

failures=0
run_cases() {  # run_cases LABEL
    local entry typed offered absent word
    for entry in "${cases[@]}"; do
        IFS='|' read -r typed offered absent <<<"$entry"
        eval "COMP_WORDS=($typed)"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _velmo velmo "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
        local got=" ${COMPREPLY[*]} "
        # Each completion once (pos is both a name and its own alias).
        local unique
        unique=$(printf '%s\n' "${COMPREPLY[@]}" | sort | uniq -d)
        [[ -z $unique ]] || { echo "$1: '$typed' offers twice: $unique"; failures=$((failures + 1)); }
        for word in $offered; do
            [[ $got == *" $word "* ]] || { echo "$1: '$typed' offers [${got}], not $word"; failures=$((failures + 1)); }
        done
        for word in $absent; do
            [[ $got != *" $word "* ]] || { echo "$1: '$typed' offers $word: [${got}]"; failures=$((failures + 1)); }
        done
    done
}

# shellcheck source=/dev/null
source "$completion"
run_cases "plain bash"
if [ -f /usr/share/bash-completion/bash_completion ]; then
    # shellcheck source=/dev/null
    source /usr/share/bash-completion/bash_completion
    source "$completion"
    run_cases "with bash-completion"
fi
exit $((failures > 0))
