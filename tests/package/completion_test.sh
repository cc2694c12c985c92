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
    "velmo help ''             | list exec run event  |"
    "velmo exec -              | -c -d                | list"
    "velmo exec -c ''          | 0 1                  | 2"
    "velmo exec -d ''          | 0                    | Velmo"
    "velmo exec --channel ''   | 0 1                  | 2"
    "velmo run --device ''     | 0                    | moves.txt"
    "velmo run m               | moves.txt            | program.ev"
    "velmo run -c 1 ''         | moves.txt program.ev other.dat |"
    "velmo event p             | program.ev           | moves.txt"
    "velmo exec m              |                      | moves.txt"
    "velmo list ''             |                      | moves.txt list"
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
