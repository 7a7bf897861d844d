#!/usr/bin/env bash
# The include check reads every form of include: each line of the table, put in
# a core file of a small tree, must be refused or taken as it says.
set -uo pipefail
check=$1
qt_root=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/core "$tree"/platform "$tree"/notewindow
fail=0
while IFS='|' read -r expect line; do
    [ -n "$expect" ] || continue
    printf '%s\n' "$line" >"$tree/core/probe.cpp"
    if bash "$check" "$tree" "core" "core platform" "" "$qt_root" >/dev/null; then got=take; else got=refuse; fi
    if [ "$got" != "$expect" ]; then
        echo "expected to $expect: $line"
        fail=1
    fi
done <<'TABLE'
refuse|#include "notewindow/frmNote.h"
refuse|#  include "notewindow/frmNote.h"
refuse|  #include <notewindow/frmNote.h>
refuse|#include "../notewindow/frmNote.h"
refuse|#include <QtWidgets/QWidget>
refuse|# include <QtGui/QColor>
refuse|#include <QWidget>
take|#include "core/clsNoteProps.h"
take|#include <platform/Clock.h>
take|#include <QtCore/QString>
take|#include <QString>
take|#include <vector>
take|#include "probe.h"
TABLE
exit $fail
