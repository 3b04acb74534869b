#!/usr/bin/env bash
# The manual's recipe for archives larger than one machine, run with GNU
# parallel's local worker (":" in the hosts file): a first run is cut short,
# the same command resumes it from the job log, and --skip-existing leaves
# alone what an interrupted job had already converted.
#
#   parallel_recipe.sh VANTOREL_CONVERT
#
# Exits 0 when all holds, 1 when not, 77 (skipped) without GNU parallel.
set -euo pipefail
convert=$1
command -v parallel >/dev/null || { echo "GNU parallel is not installed" >&2; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PARALLEL_HOME=$work/parallel
mkdir -p "$PARALLEL_HOME" && touch "$PARALLEL_HOME/will-cite"
mkdir -p "$work/drawings/with space" "$work/bin"
# The hosts run the converter by its name, as an installed one.
ln -s "$convert" "$work/bin/vantorel-convert"
export PATH=$work/bin:$PATH

fail() { echo "FAIL: $*" >&2; exit 1; }

# Ten drawings, the third of them bad, the fifth in a folder with a blank in its name.
: >"$work/drawings.txt"
for i in 0 1 2 3 4 5 6 7 8 9; do
    d=drawings/d$i.dxf
    ((i == 4)) && d="drawings/with space/d$i.dxf"
    if ((i == 2)); then
        printf '0\nSECTION\n2\nENTITIES\n0\nPOINT\n100\nAcDbPoint\n10\n' >"$work/$d"
    else
        printf '0\nSECTION\n2\nENTITIES\n0\nPOINT\n100\nAcDbPoint\n10\n%d\n20\n3\n30\n0\n0\nENDSEC\n0\nEOF\n' "$i" >"$work/$d"
    fi
    echo "$d" >>"$work/drawings.txt"
done
cd "$work"
echo ":" >hosts.txt
mapfile -t all <drawings.txt
bad=${all[2]}

# The manual's command, as it stands there, with --resume or --resume-failed.
recipe() {
    parallel --sshloginfile hosts.txt --joblog convert.log "$2" -N 2 \
        vantorel-convert -q -j 1 --skip-existing {} :::: "$1"
}
picture() { echo "${1%.dxf}.bmp"; }
# A picture's identity: its inode and time, which change when it is written again.
identity() { stat -c '%i %.9Y' "$(picture "$1")"; }
failed_jobs() { awk -F'\t' 'NR > 1 && $7 != 0' convert.log | wc -l; }

# The first run stops after three of its five jobs; the second job fails on the bad drawing.
head -n 6 drawings.txt >first.txt
status=0
recipe first.txt --resume 2>/dev/null || status=$?
((status == 1)) || fail "the first run should count one failed job, not $status"
for d in "${all[@]:0:6}"; do
    [[ $d == "$bad" ]] && continue
    [[ -s $(picture "$d") ]] || fail "no picture for $d after the first run"
done
for d in "${all[@]:6}"; do [[ -e $(picture "$d") ]] && fail "$d converted too early"; done

# The third job was cut short after its first drawing: its line leaves the log.
sed -i '$d' convert.log
rm "$(picture "${all[5]}")"
kept=$(identity "${all[4]}")
before=$(identity "${all[0]}")

# Resumed with the same command and the whole list: the failed job is in the log and stays done.
recipe drawings.txt --resume || fail "resuming ran a failed job again"
for d in "${all[@]}"; do
    [[ $d == "$bad" ]] && continue
    [[ -s $(picture "$d") ]] || fail "no picture for $d after resuming"
done
[[ $(identity "${all[0]}") == "$before" ]] || fail "a finished job ran again"
[[ $(identity "${all[4]}") == "$kept" ]] || fail "--skip-existing converted ${all[4]} again"
[[ $(awk 'NR > 1' convert.log | wc -l) -eq 5 ]] || fail "the log should hold the five jobs"
(($(failed_jobs) == 1)) || fail "the log should hold one failed job"

# --resume-failed runs the failed job again; its good drawing is left alone.
other=$(identity "${all[3]}")
status=0
recipe drawings.txt --resume-failed 2>/dev/null || status=$?
((status == 1)) || fail "the failed job should fail again, not exit $status"
[[ $(identity "${all[3]}") == "$other" ]] || fail "--skip-existing converted ${all[3]} again"
[[ -e $(picture "$bad") ]] && fail "a picture for the bad drawing"
echo "1 passed, 0 failed"
