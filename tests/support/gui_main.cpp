#include <QApplication>
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "platformgui/Sound.h"

int main(int argc, char** argv)
{
    // The sound player runs as a process of its own, started from this program.
    if (const int played = pf::Sound::runPlayerIfAsked(argc, argv); played >= 0)
        return played;
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests happens at build time, where there may be no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A box no test answers must not hang the run: answer it with its default.
    pf::MsgBox::setHandler(pf::MsgBox::defaultAnswer);
    return RUN_ALL_TESTS();
}
