// A window that stays off the taskbar, shown, hidden and shown again:
// window_probe <times> <milliseconds between>. It ends shown and says "done"
// on its output.
#include "platformgui/X11.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int times = argc > 1 ? std::atoi(argv[1]) : 5;
    const int interval = argc > 2 ? std::atoi(argv[2]) : 0;
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("probe"));
    window.resize(120, 80);
    pf::X11::keepOffTaskbar(&window);
    window.show();
    int step = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (step == 2 * times) {
            timer.stop();
            std::printf("done\n");
            std::fflush(stdout);
            return;
        }
        window.setVisible(step++ % 2 != 0);
    });
    timer.start(interval);
    return app.exec();
}
