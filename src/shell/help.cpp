#include "shell/help.h"

#include <QDir>
#include <QFileInfo>

namespace karomat {

QUrl helpLocation(const ProgramInfo &program)
{
    const QString site = QStringLiteral(KAROMAT_HELP_SITE);
    if (!site.isEmpty())
        return QUrl(site);
    const QString guide = QStringLiteral("anleitung.html");
    const QDir folder(QDir::fromNativeSeparators(program.folder));
    const QStringList candidates = {
        folder.filePath(QStringLiteral("../share/doc/karomat/") + guide), // an installed or unpacked copy
        folder.filePath(QStringLiteral("docs/") + guide),                  // the build tree
        QStringLiteral(KAROMAT_DOC_DIR "/") + guide,                       // where the package puts it
    };
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return QUrl::fromLocalFile(QFileInfo(c).canonicalFilePath());
    return QUrl::fromLocalFile(candidates.last());
}

} // namespace karomat
