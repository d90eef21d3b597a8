#pragma once
// The environment of a program started by a test as a user with the given
// locale settings would start it ("LANG=C", "LC_ALL=POSIX", ...; none for
// no locale at all): this test's environment without any of its own.
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>

#include <utility>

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

// What a container or a CI runner gives, and the settings that make an
// ASCII character type in spite of a UTF-8 one; then a UTF-8 one.
inline QList<std::pair<const char *, QStringList>> userLocales()
{
    return {
        {"no locale", {}},
        {"C", {QStringLiteral("LANG=C")}},
        {"LC_ALL=POSIX over a UTF-8 LANG", {QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LC_ALL=POSIX")}},
        {"LC_CTYPE=C beside a UTF-8 LANG", {QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LC_CTYPE=C")}},
        {"C.UTF-8", {QStringLiteral("LC_ALL=C.UTF-8")}},
    };
}

} // namespace tess::test
