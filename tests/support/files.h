#pragma once
// Whole files in and out, for tests that look at a design file's bytes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace karomat::test {

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace karomat::test
