# Sourced by the benchmark scripts. usable_build DIR TARGET...: checks that DIR is a build directory,
# builds the targets whose programs are missing, and prints DIR as an absolute path.
usable_build() {
    local dir=$1 missing=0 target
    shift
    [[ -d $dir ]] || { echo "bench: no build directory '$dir'; build the project first (see README.md)" >&2; exit 1; }
    dir=$(cd "$dir" && pwd)
    for target in "$@"; do
        [[ -x $dir/$target || -x $dir/bench/$target ]] || missing=1
    done
    if ((missing)); then
        [[ -f $dir/CMakeCache.txt ]] || { echo "bench: $dir is not a configured build directory" >&2; exit 1; }
        cmake --build "$dir" --target "$@" >&2
    fi
    echo "$dir"
}

# bench_options USAGE NAME=PATTERN... -- ARGS...: reads a benchmark script's options into the variables of
# their names (--NAME V or --NAME=V, V matching the extended regular expression PATTERN) and a lone word into
# `build`; on anything else, or -h, prints "usage: USAGE" and exits 2.
bench_options() {
    local usage=$1 name value
    local -A pattern=()
    shift
    while (($#)) && [[ $1 != -- ]]; do
        pattern[${1%%=*}]=${1#*=}
        shift
    done
    (($#)) && shift
    while (($#)); do
        case $1 in
            --*=*) name=${1%%=*} value=${1#*=}; shift ;;
            --*) name=$1; (($# >= 2)) && value=$2 || name=; shift $(($# >= 2 ? 2 : 1)) ;;
            -*) name= ;;
            *) build=$1; shift; continue ;;
        esac
        name=${name#--}
        if [[ -z $name || -z ${pattern[$name]+set} || ! $value =~ ${pattern[$name]} ]]; then
            echo "usage: $usage" >&2
            exit 2
        fi
        printf -v "$name" '%s' "$value"
    done
}

# best_time COMMAND...: runs COMMAND $runs times, its output into $scratch/log, and sets best to the
# shortest wall time (nanoseconds); when a run fails, prints its log and exits 1.
best_time() {
    best=0
    local i start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >"$scratch/log" 2>&1 || {
            echo "bench: ${1##*/} ${*:2} failed" >&2
            cat "$scratch/log" >&2
            exit 1
        }
        end=$(date +%s%N)
        ((best == 0 || end - start < best)) && best=$((end - start))
    done
    return 0
}
