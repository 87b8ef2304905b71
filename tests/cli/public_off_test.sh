#!/usr/bin/env bash
# Real OFF files from two peers in the field, geomview's examples and CGAL's sample data
# (Debian's geomview and libcgal-demo): kyrolane-cli check either reads each one with no
# face painted over a nearer one at any of its poses, or refuses it for what it does not
# take, in the words kept below. Any other error, a crash or that warning fails.
#   public_off_test.sh KYROLANE-CLI WORK-DIR
set -uo pipefail
cli=$1
work=$2
geomview=/usr/share/geomview
cgal=/usr/share/doc/libcgal-dev/data.tar.gz
for needed in "$geomview" "$cgal"; do
    [ -e "$needed" ] || { echo "FAIL: $needed is missing: run scripts/setup"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
tar -xzf "$cgal" -C "$work" --wildcards '*.off' || { echo "FAIL: cannot unpack $cgal"; exit 1; }

# What is refused on purpose: a fourth coordinate, colour-map indices, geomview's own
# wrappers round an OFF file, and a point cloud without faces.
refusals=(
    "not supported: OFF keyword: '4OFF'"
    "an index into a colour map"
    "invalid header: 'appearance' begins neither an OFF file"
    "0 faces, none of which covers anything"
)

# check_one FILE: prints a line for a failure, nothing otherwise.
check_one() {
    local file=$1 out rc refusal
    out=$("$cli" check "$file" 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" -eq 0 ]; then
        [[ $out == *"painted over nearer faces"* ]] && echo "FAIL: $file: $out"
        return 0
    fi
    if [ "$rc" -eq 1 ]; then
        for refusal in "${refusals[@]}"; do
            [[ $out == *"$refusal"* ]] && return 0
        done
    fi
    echo "FAIL: $file: exit $rc: $out"
}
failures=$( { find "$geomview" -name '*.off'; find "$work" -name '*.off'; } | sort |
    while IFS= read -r file; do check_one "$file"; done)
files=$( { find "$geomview" -name '*.off'; find "$work" -name '*.off'; } | wc -l)
if [ -n "$failures" ]; then
    echo "$failures"
    exit 1
fi
echo "all $files files read or refused as expected"
