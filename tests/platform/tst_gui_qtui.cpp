#include "platform/qtui.h"

#include <QtTest>

using namespace tess;

namespace {

// The clock the tests move; a pass reads it as the real one.
qint64 g_nowNs = 0;
qint64 testClock() { return g_nowNs; }

} // namespace

// The program's message-loop pass: long loops call it per item, and it
// lets the windows catch up once a frame has gone by. The clock is the
// test's, so the count of passes depends on the calls and the clock's
// steps alone, never on how busy the machine is; the figures of the real
// clock are bench_messageloop's.
class TestGuiQtUi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstCallPasses();
    void noPassWithinAFrame();
    void passOnceAFrameHasGoneBy();
    void passesOfALongLoop_data();
    void passesOfALongLoop();
    void frameCountsFromTheEndOfAPass();

private:
    // A pass delivers the one call waiting, so the deliveries count the
    // passes; each pass advances the clock by m_passNs.
    int m_delivered = 0;
    bool m_waiting = false;
    qint64 m_passNs = 0;
    void callAndCount(QtUi &ui)
    {
        if (!m_waiting) {
            m_waiting = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_waiting = false;
                    ++m_delivered;
                    g_nowNs += m_passNs;
                },
                Qt::QueuedConnection);
        }
        ui.processEvents();
    }
};

void TestGuiQtUi::init()
{
    // A call the test before left waiting must not count in this one.
    QCoreApplication::processEvents();
    g_nowNs = 1'000'000'000;
    m_delivered = 0;
    m_waiting = false;
    m_passNs = 0;
}

// The windows are painted at the start of a loop, however recently the
// program was started.
void TestGuiQtUi::firstCallPasses()
{
    QtUi ui(testClock);
    callAndCount(ui);
    QCOMPARE(m_delivered, 1);
}

void TestGuiQtUi::noPassWithinAFrame()
{
    QtUi ui(testClock);
    callAndCount(ui);
    const qint64 passAt = g_nowNs;
    for (int call = 0; call < 100'000; ++call) {
        g_nowNs = passAt + (QtUi::kFrameNs - 1) * call / 99'999;
        callAndCount(ui);
    }
    QCOMPARE(m_delivered, 1);
}

void TestGuiQtUi::passOnceAFrameHasGoneBy()
{
    QtUi ui(testClock);
    callAndCount(ui);
    for (int frame = 1; frame <= 3; ++frame) {
        g_nowNs += QtUi::kFrameNs - 1;
        callAndCount(ui);
        QCOMPARE(m_delivered, frame);
        g_nowNs += 1;
        callAndCount(ui);
        QCOMPARE(m_delivered, frame + 1);
    }
}

// The clock moves by the same step from call to call; a loop faster
// than the frame gets a pass every so many calls, a slower one on each.
void TestGuiQtUi::passesOfALongLoop_data()
{
    QTest::addColumn<qint64>("stepNs");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("passes");
    QTest::newRow("clock standing") << qint64(0) << 1'000'000 << 1;
    QTest::newRow("a microsecond a call") << qint64(1'000) << 1'000'000 << 63; // calls 0, 16000, ..., 992000
    QTest::newRow("a millisecond a call") << qint64(1'000'000) << 100 << 7; // calls 0, 16, ..., 96
    QTest::newRow("5 ms a call") << qint64(5'000'000) << 100 << 25; // every fourth call
    QTest::newRow("a frame a call") << qint64(QtUi::kFrameNs) << 100 << 100;
    QTest::newRow("40 ms a call") << qint64(40'000'000) << 100 << 100;
}

void TestGuiQtUi::passesOfALongLoop()
{
    QFETCH(qint64, stepNs);
    QFETCH(int, calls);
    QFETCH(int, passes);
    QtUi ui(testClock);
    for (int call = 0; call < calls; ++call) {
        callAndCount(ui);
        g_nowNs += stepNs;
    }
    QCOMPARE(m_delivered, passes);
}

// A slow pass (a big repaint) does not make the next one come sooner.
void TestGuiQtUi::frameCountsFromTheEndOfAPass()
{
    QtUi ui(testClock);
    m_passNs = 10'000'000;
    callAndCount(ui);
    QCOMPARE(m_delivered, 1);
    g_nowNs += QtUi::kFrameNs - 1;
    callAndCount(ui);
    QCOMPARE(m_delivered, 1);
    g_nowNs += 1;
    callAndCount(ui);
    QCOMPARE(m_delivered, 2);
}

QTEST_MAIN(TestGuiQtUi)
#include "tst_gui_qtui.moc"
