// The message-loop pass as a long loop meets it: a call per item, a pass
// once a frame. Prints what a call costs when it does not pass, and how
// often the windows got their pass, on the real clock of this machine.
// The tests drive a clock of their own; these figures depend on the load.
//
// Usage: bench_messageloop [seconds] [rounds]
#include "platform/qtui.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

using namespace tess;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("a long loop calling for a pass, %.1f s a round\n"
                "round       calls   ns a call   passes   passes a second   longest ms between passes\n",
                seconds);
    for (int round = 1; round <= rounds; ++round) {
        QtUi ui;
        qint64 passes = 0, calls = 0, lastPassNs = 0, longestGapNs = 0;
        bool pending = false;
        QElapsedTimer timer;
        timer.start();
        const qint64 endNs = qint64(seconds * 1e9);
        qint64 nowNs = 0;
        // The clock is read once every thousand calls, so that reading it
        // costs the loop little beside the call it measures.
        while (nowNs < endNs) {
            for (int i = 0; i < 1000; ++i) {
                if (!pending) {
                    pending = true;
                    QMetaObject::invokeMethod(
                        &application,
                        [&] {
                            pending = false;
                            ++passes;
                            const qint64 at = timer.nsecsElapsed();
                            longestGapNs = std::max(longestGapNs, at - lastPassNs);
                            lastPassNs = at;
                        },
                        Qt::QueuedConnection);
                }
                ui.processEvents();
            }
            calls += 1000;
            nowNs = timer.nsecsElapsed();
        }
        std::printf("%5d  %10lld  %10.1f  %7lld  %16.1f  %26.1f\n", round, calls, double(nowNs) / double(calls), passes,
                    double(passes) / (double(nowNs) / 1e9), double(longestGapNs) / 1e6);
    }
    return 0;
}
