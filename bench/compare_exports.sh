#!/usr/bin/env bash
# The four exports of two builds side by side, in one run: lines per second of FQMZT10A (every
# file of the credit base), FQMZT11A, FQMZT12A and FQMZT13A, each program run by `coopmod run` on
# a copy of one demo installation made by the new build, so both builds read the same data, the
# two builds taking turns in every round; the median of the rounds. Also says whether both
# builds wrote the same bytes (a build that mends a row writes other bytes for it).
#
# Usage: bench/compare_exports.sh BASE_BUILD NEW_BUILD [--members N[,N...]] [--rounds R]
#                                 [--work DIR]
#   BASE_BUILD, NEW_BUILD  build folders holding src/coopmod (a Release build, say)
#   --members  sizes of the demo cooperative (default 10000,100000)
#   --rounds   runs of each program per build and size (default 5)
#   --work     folder for the installations (default a new folder under /tmp, removed after)
set -euo pipefail

usage() {
    sed -n '8,13p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[ $# -ge 2 ] || usage
base_build=$1
new_build=$2
shift 2
members=10000,100000
rounds=5
work=""
while [ $# -gt 0 ]; do
    case $1 in
        --members) members=${2:?}; shift 2 ;;
        --members=*) members=${1#--members=}; shift ;;
        --rounds) rounds=${2:?}; shift 2 ;;
        --rounds=*) rounds=${1#--rounds=}; shift ;;
        --work) work=${2:?}; shift 2 ;;
        --work=*) work=${1#--work=}; shift ;;
        *) usage ;;
    esac
done

declare -A exe=([base]="$base_build/src/coopmod" [new]="$new_build/src/coopmod")
for side in base new; do
    [ -x "${exe[$side]}" ] || { echo "compare_exports: no ${exe[$side]}" >&2; exit 2; }
done

own_work=0
if [ -z "$work" ]; then
    work=$(mktemp -d /tmp/coopmod-compare-XXXXXX)
    own_work=1
fi
cleanup() { [ $own_work -eq 1 ] && rm -rf "$work"; }
trap cleanup EXIT

# The demo's cooperative and month: the day its data are made for.
demo_date=20251130
programs=(FQMZT10A FQMZT11A FQMZT12A FQMZT13A)

export_folder() { echo "$work/$1/$2/C/kelu/exportar"; }

# Runs one program of one build on its installation of one size; prints "lines seconds".
run_once() {
    local side=$1 size=$2 program=$3
    local root="$work/$side/$size" folder
    folder=$(export_folder "$side" "$size")
    find "$folder" -mindepth 1 -maxdepth 1 -type f -delete
    local start end
    start=$(date +%s%N)
    "${exe[$side]}" run "$program" --root "$root" --process-date "$demo_date" > /dev/null
    end=$(date +%s%N)
    local lines
    lines=$(find "$folder" -mindepth 1 -maxdepth 1 -type f -exec cat {} + | wc -l)
    echo "$lines $(awk -v ns=$((end - start)) 'BEGIN { printf "%.6f", ns / 1e9 }')"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-9s %8s %9s %14s %14s %7s %6s\n' program members lines "base lines/s" "new lines/s" \
    new/base same
IFS=, read -r -a sizes <<< "$members"
for size in "${sizes[@]}"; do
    echo "making the demo installation of $size members with the new build..." >&2
    mkdir -p "$work/base" "$work/new"
    "${exe[new]}" demo --root "$work/new/$size" --members "$size" > /dev/null
    cp -a "$work/new/$size" "$work/base/$size"
    for program in "${programs[@]}"; do
        declare -A times=([base]="" [new]="")
        declare -A lines=()
        for ((r = 0; r < rounds; ++r)); do
            # Taking turns, the first build changing every round.
            order=(base new)
            [ $((r % 2)) -eq 1 ] && order=(new base)
            for side in "${order[@]}"; do
                read -r n seconds < <(run_once "$side" "$size" "$program")
                lines[$side]=$n
                times[$side]+="$seconds "
            done
        done
        base_s=$(tr ' ' '\n' <<< "${times[base]}" | grep . | median)
        new_s=$(tr ' ' '\n' <<< "${times[new]}" | grep . | median)
        same=yes
        diff -r "$(export_folder base "$size")" "$(export_folder new "$size")" > /dev/null ||
            same=no
        awk -v p="$program" -v m="$size" -v l="${lines[new]}" -v lb="${lines[base]}" \
            -v b="$base_s" -v n="$new_s" -v s="$same" 'BEGIN {
                if (l != lb) s = "no";
                printf "%-9s %8d %9d %14.0f %14.0f %7.2f %6s\n", p, m, l, lb / b, l / n, (l / n) / (lb / b), s
            }'
    done
    rm -rf "${work:?}/base/$size" "${work:?}/new/$size"
done
