/*
 * Splits an executable's path into folder and base name, from which the design file's path is
 * joined.
 */
#include "base/programinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace karomat {

ProgramInfo ProgramInfo::fromExecutable(const QString &path)
{
    const QFileInfo info(path);
    ProgramInfo p;
    p.executablePath = info.absoluteFilePath();
    p.folder = QDir::toNativeSeparators(info.absolutePath());
    // Cuts at the last dot only: "a.b.exe" gives "a.b".
    p.baseName = info.completeBaseName();
    return p;
}

QString ProgramInfo::designPath() const
{
    const QString file = baseName + QStringLiteral(".ini");
    // A root such as "/" already ends in a separator.
    if (folder.endsWith(QDir::separator()) || folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QDir::separator() + file;
}

ProgramInfo ProgramInfo::current()
{
    // Needs the QCoreApplication object to exist already.
    return fromExecutable(QCoreApplication::applicationFilePath());
}

} // namespace karomat
