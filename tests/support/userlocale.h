#pragma once
// The environment of a program started by a test as a user with the given
// locale settings would start it ("LANG=C", "LC_ALL=POSIX", ...; none for
// no locale at all): this test's environment without any of its own.
#include <QProcessEnvironment>
#include <QStringList>

namespace tess::test {

inline QProcessEnvironment withLocale(const QStringList &settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
            env.remove(name);
    }
    for (const QString &setting : settings)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return env;
}

} // namespace tess::test
