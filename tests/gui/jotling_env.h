#pragma once
// A fresh program state for tests of the note factory and the operations over
// all windows: options and template built, data files in a temporary folder,
// no Jotling, an empty note stack.
#include "core/clsNoteProps.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class JotlingEnv : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of the new-Jotling template.
    static NotePropsPtr newProps();
    // Deletes the windows unloaded so far.
    static void flushDeletes();
    static void unloadEverything();

    QTemporaryDir dir;
};
