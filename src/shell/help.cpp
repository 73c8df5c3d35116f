#include "shell/help.h"

#include <QDir>
#include <QFileInfo>

namespace karomat {

namespace {
const QString Guide = QStringLiteral("anleitung.html");
} // namespace

QStringList defaultGuideFolders()
{
    return {QStringLiteral(KAROMAT_DOC_DIR), QStringLiteral(KAROMAT_SOURCE_DOCS)};
}

QUrl helpLocation(const ProgramInfo &program, const QStringList &guideFolders)
{
    const QString site = QStringLiteral(KAROMAT_HELP_SITE);
    if (!site.isEmpty())
        return QUrl(site);
    const QDir folder(QDir::fromNativeSeparators(program.folder));
    QStringList candidates = {
        folder.filePath(Guide),                                             // a copy with the guide beside it
        folder.filePath(QStringLiteral(KAROMAT_DOC_FROM_BIN "/") + Guide), // an installed or unpacked copy
        folder.filePath(QStringLiteral("docs/") + Guide),                  // the build tree
    };
    for (const QString &f : guideFolders)
        candidates << QDir(f).filePath(Guide);
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return QUrl::fromLocalFile(QFileInfo(c).canonicalFilePath());
    return QUrl();
}

QString guideMissingText()
{
    return QStringLiteral("Die Anleitung „%1“ wurde weder beim Programm noch in „%2“ gefunden.")
        .arg(Guide, QStringLiteral(KAROMAT_DOC_DIR));
}

} // namespace karomat
