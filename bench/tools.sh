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
