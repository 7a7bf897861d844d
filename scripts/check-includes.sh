#!/usr/bin/env bash
# check-includes.sh <source dir> "<folders of a layer>" "<folders it may include from>"
# Lists every include of a header from a folder the layer may not use, and fails
# when there is one.
set -euo pipefail
cd "$1"
bad=0
for dir in $2; do
    while IFS= read -r hit; do
        folder=$(sed -E 's|^[^:]*:[0-9]+:#include "([^/"]+)/.*|\1|' <<<"$hit")
        case " $3 " in
        *" $folder "*) ;;
        *)
            echo "$hit: $dir/ may not include from $folder/"
            bad=1
            ;;
        esac
    done < <(grep -Hn '^#include "[^/"]*/' "$dir"/*.cpp "$dir"/*.h 2>/dev/null || true)
done
exit $bad
