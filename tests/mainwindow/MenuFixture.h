#pragma once
// A menu window loaded for one test, with the end of the program, the
// notification area and the popup menu in the test's hands.
#include "core/clsprogramoptions.h"
#include "core/modGlobals.h"
#include "mainwindow/frmMenu.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/Twips.h"
#include "platformgui/Form.h"
#include "platformgui/TrayIcon.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What the fake windows and the end of the program did, in order.
QStringList& eventLog();

// A desktop Jotling's window as the operations over all windows see it.
class FakeNote : public pf::Form
{
    Q_OBJECT
public:
    explicit FakeNote(int number);
    Q_INVOKABLE void SaveThisNote();
    Q_INVOKABLE void Destroy();
    Q_INVOKABLE void ToTheNoteStack();
    // Runs inside ToTheNoteStack (the move of all Jotlings), once.
    std::function<void()> duringMove;
    int number;
};

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the menu window at a display scale.
    frmMenu* load(float scale = 1.25f);
    static void flushDeletes();

    QTemporaryDir tmp;
    int ends = 0;
    std::function<QAction*(QMenu*, const QPoint&)> savedPopupRunner;
    pf::MsgBox::Recorder boxes;
};
