#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/core_fakes.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    fakes::install();
    return RUN_ALL_TESTS();
}
