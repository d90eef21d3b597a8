#pragma once
// `php -l` with every error level on and shown. An opcode cache compiles a
// script without the page's own error handler, so whatever PHP says while
// compiling (a deprecated syntax, say) reaches the page on the first request
// after a change: a script passes only when PHP says nothing but that it
// parses.
#include <QProcess>
#include <QString>

namespace tess::test {

// What PHP says of the script beyond "No syntax errors detected"; empty
// when it says nothing else.
inline QString phpLintFailure(const QString &path)
{
    QProcess lint;
    lint.start(QStringLiteral(PHP_EXECUTABLE),
               {QStringLiteral("-d"), QStringLiteral("error_reporting=-1"), QStringLiteral("-d"), QStringLiteral("display_errors=1"),
                QStringLiteral("-d"), QStringLiteral("display_startup_errors=1"), QStringLiteral("-d"), QStringLiteral("log_errors=0"),
                QStringLiteral("-d"), QStringLiteral("html_errors=0"), QStringLiteral("-l"), path});
    if (!lint.waitForFinished(30000))
        return QStringLiteral("php -l did not finish");
    const QString out = QString::fromLocal8Bit(lint.readAllStandardOutput() + lint.readAllStandardError());
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0
        && out == QStringLiteral("No syntax errors detected in ") + path + u'\n')
        return {};
    return out.isEmpty() ? QStringLiteral("php -l failed without a message") : out;
}

} // namespace tess::test
