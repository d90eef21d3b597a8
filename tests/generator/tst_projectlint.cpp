// Every script that the end-to-end projects and the example project
// generate, through the program that generates without a window, passes
// `php -l` with every error shown: PHP says nothing of it while compiling.
// (The golden projects' scripts are linked so by tst_golden.)
#include "support/phplint.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tess::test;

class TestProjectLint : public QObject {
    Q_OBJECT
private slots:
    void scripts_data();
    void scripts();
};

void TestProjectLint::scripts_data()
{
    QTest::addColumn<QString>("project");
    const QDir top(QStringLiteral(TESSARON_SOURCE_DIR));
    QStringList projects{top.filePath(QStringLiteral("examples/shop.tzx"))};
    QDirIterator it(top.filePath(QStringLiteral("tests/e2e")), {QStringLiteral("*.tzx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        projects << it.next();
    projects.sort();
    for (const QString &p : projects)
        QTest::newRow(qPrintable(top.relativeFilePath(p))) << p;
}

void TestProjectLint::scripts()
{
    QFETCH(QString, project);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess generate;
    generate.start(QStringLiteral(TESSARON_BIN_DIR "/tessaron-generate"), {project, out.path()});
    QVERIFY(generate.waitForFinished(120000));
    QVERIFY2(generate.exitStatus() == QProcess::NormalExit && generate.exitCode() == 0,
             (generate.readAllStandardOutput() + generate.readAllStandardError()).constData());

    QStringList failures;
    int scripts = 0;
    QDirIterator it(out.path(), {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++scripts;
        const QString lint = phpLintFailure(path);
        if (!lint.isEmpty())
            failures << QDir(out.path()).relativeFilePath(path) + QStringLiteral(":\n") + lint;
    }
    QVERIFY(scripts > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestProjectLint)
#include "tst_projectlint.moc"
