#!/usr/bin/env bash
# check-includes.sh <source dir> "<folders of a layer>" "<folders it may include from>"
#                   "<Qt modules it may use>" <Qt include root>
# Lists every include, in any form ("..." or <...>, with blanks after the #),
# of a folder or a Qt module the layer may not use, and of a path that climbs
# out with "..", and fails when there is one.
set -euo pipefail
cd "$1"
may_dirs=" $3 "
may_qt=" QtCore $4 "
qt_root=$5
bad=0
flag() {
    echo "$1: $2"
    bad=1
}
for dir in $2; do
    while IFS= read -r hit; do
        path=$(sed -E 's|^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*|\1|' <<<"$hit")
        first=${path%%/*}
        if [[ $path == ../* || $path == */../* ]]; then
            flag "$hit" "$dir/ may not climb out of its folder"
        elif [[ $path == */* && $first == Qt* ]]; then
            [[ $may_qt == *" $first "* ]] || flag "$hit" "$dir/ may not use $first"
        elif [[ $path == */* && -d $first ]]; then
            [[ $may_dirs == *" $first "* ]] || flag "$hit" "$dir/ may not include from $first/"
        elif [[ $path != */* && -n $qt_root ]]; then
            # a bare Qt class header: the module whose folder holds it
            for module in "$qt_root"/Qt*/"$path"; do
                [[ -f $module ]] || continue
                module=$(basename "$(dirname "$module")")
                [[ $may_qt == *" $module "* ]] || flag "$hit" "$dir/ may not use $module"
                break
            done
        fi
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$dir"/*.cpp "$dir"/*.h 2>/dev/null || true)
done
exit $bad
