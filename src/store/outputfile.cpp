/*
 * Decides whether a picture or sheet may be written to a path, answering with a German refusal or
 * an empty string. The checks go from the path's identity to the file's type and then its first
 * bytes, and the first one that settles the matter returns. The disk is only read here.
 */
#include "store/outputfile.h"

#include "store/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <qplatformdefs.h>

namespace karomat::files {

namespace {
// Whether both name one file: the same resolved path, or the same file under two names.
bool sameFile(const QString &a, const QString &b)
{
    // Also matches paths whose file does not exist yet, where the stat comparison below cannot
    // help.
    if (canonicalOrAbsolute(a) == canonicalOrAbsolute(b))
        return true;
    QT_STATBUF sa, sb;
    // Hard links differ in path but share device and inode; if either stat fails, the files count
    // as different.
    return QT_STAT(QFile::encodeName(a).constData(), &sa) == 0 && QT_STAT(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
} // namespace

QString outputRefusal(const QString &path, const QString &designPath, OutputKind kind)
{
    const bool pdf = kind == OutputKind::Pdf;
    const QString none = pdf ? QStringLiteral("keine PDF-Datei") : QStringLiteral("kein PNG-Bild");
    if (!designPath.isEmpty() && sameFile(path, designPath))
        return QStringLiteral("%1 ist die Design-Datei; sie wird nicht mit %2 überschrieben.")
            .arg(path, pdf ? QStringLiteral("einer PDF-Datei") : QStringLiteral("einem PNG-Bild"));
    const QFileInfo info(path);
    // exists() is false for a dangling link, so isSymLink() keeps such a link from passing as a
    // free name; isFile() then refuses it.
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (!info.isFile())
        return QStringLiteral("%1 ist keine gewöhnliche Datei; dort wird %2 geschrieben.").arg(path, none);
    if (info.size() == 0)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString(); // the write will say why it cannot reach it
    // A file shorter than the signature is refused too: "%PD" does not start with "%PDF-".
    const QByteArray head = file.read(8);
    const QByteArray magic = kind == OutputKind::Pdf ? QByteArray("%PDF-") : QByteArray("\x89PNG\r\n\x1a\n", 8);
    if (!head.startsWith(magic))
        return QStringLiteral("%1 gibt es schon und ist %2; die Datei wird nicht überschrieben.").arg(path, none);
    return QString();
}

} // namespace karomat::files
