// The window programs' start in the locales users have: the program and
// the converter, started as their main() starts them, open their windows
// (the program with a project whose path has letters beyond ASCII) in a
// UTF-8 character type, keep the user's regional settings and print
// nothing on standard error.
#include "app/forms.h"
#include "app/startup.h"
#include "converter/converterstartup.h"
#include "converter/frmconverter.h"
#include "editor/frmdb.h"
#include "support/testfiles.h"
#include "support/userlocale.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>

#include <langinfo.h>

using namespace tess;
using namespace tess::test;

namespace {

// Set in a child of this test: the program it starts in place of the tests.
const char *const kStartVariable = "TESSARON_TEST_START";

// Once the started program's start-up is over and its event loop runs
// (reading the project lets events through before): what its window
// shows, the character type and the regional settings it runs in, on
// standard output; then the program leaves its event loop.
void report()
{
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, qApp, &report);
        return;
    }
    const QString title = qgetenv(kStartVariable) == "tzp2tzx" ? forms().converter().windowTitle()
                                                              : forms().db().windowTitle();
    std::printf("%s\n%s\n%s\n", nl_langinfo(CODESET), qPrintable(QLocale::system().name()),
                title.toUtf8().constData());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

void reportOnceStarted() { QTimer::singleShot(0, qApp, &report); }

} // namespace

class TestGuiStart : public QObject {
    Q_OBJECT

private slots:
    void quietInAnyLocale_data();
    void quietInAnyLocale();
};

void TestGuiStart::quietInAnyLocale_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QString>("regional");
    const QString c = QStringLiteral("C");
    for (const QString &program : {QStringLiteral("tessaron"), QStringLiteral("tzp2tzx")}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", qPrintable(program), name) << program;
        };
        for (const auto &[name, settings] : test::userLocales())
            row(name) << settings << c;
        // LC_ALL outweighs LANG for the dates and numbers as well.
        row("LC_ALL=C over a German LANG") << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=C"} << c;
    }
}

void TestGuiStart::quietInAnyLocale()
{
    QFETCH(QString, program);
    QFETCH(QStringList, locale);
    QFETCH(QString, regional);
    QTemporaryDir dir;
    const QString place = dir.filePath(QStringLiteral("Ünïcødé Ördner"));
    QVERIFY(QDir().mkpath(place));
    const QString project = QDir(place).filePath(QStringLiteral("prøjekt é.tzx"));
    writeBytes(project, readBytes(QStringLiteral(TESSARON_SOURCE_DIR "/examples/shop.tzx")));

    // A desktop session has a runtime folder, without which Qt's platform
    // layer complains.
    QTemporaryDir runtime;
    QProcess child;
    QProcessEnvironment env = withLocale(locale);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QString::fromLatin1(kStartVariable), program);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                program == QLatin1String("tessaron") ? QStringList{project} : QStringList());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The offscreen platform of the test names what it cannot do for the
    // windows it shows; a display's platform can.
    static const QRegularExpression offscreen(QStringLiteral(R"(^This plugin does not support \w+\(\)\n)"),
                                              QRegularExpression::MultilineOption);
    const QString err = QString::fromUtf8(child.readAllStandardError()).remove(offscreen);
    QCOMPARE(err, QString());
    QCOMPARE(child.exitCode(), 0);
    const QString title =
        program == QLatin1String("tessaron") ? project : QStringLiteral("TZP to TZX File Converter");
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(u'\n'),
             (QStringList{QStringLiteral("UTF-8"), regional, title, QString()}));
}

int main(int argc, char **argv)
{
    if (const QByteArray program = qgetenv(kStartVariable); !program.isEmpty()) {
        qAddPreRoutine(reportOnceStarted);
        return program == "tzp2tzx" ? runConverter(argc, argv) : runTessaron(argc, argv);
    }
    QApplication app(argc, argv);
    TestGuiStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gui_start.moc"
