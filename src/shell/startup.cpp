#include "shell/startup.h"

#include "shell/crc32.h"
#include "shell/form1.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace karomat {

QString instanceLockPath(const ProgramInfo &program)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + program.baseName + QStringLiteral(".instance.lock");
}

QString alreadyRunningText(const ProgramInfo &program)
{
    return program.baseName + QStringLiteral(" wurde schon gestartet!");
}

int Main(QApplication &app)
{
    app.setApplicationName(ApplicationTitle);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtGerman);

    Services services;
    services.program = ProgramInfo::current();
    services.programChecksum = modCRC::FileCrc32(services.program.executablePath);

    QtDialogs dialogs;
    QtClipboard clipboard;
    services.dialogs = &dialogs;
    services.clipboard = &clipboard;
    services.runDialog = execDialog();
    services.locale = QLocale::system();

    // A lock left by a crashed instance is stale and taken over.
    QLockFile lock(instanceLockPath(services.program));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        dialogs.plain(alreadyRunningText(services.program));
        return 0;
    }

    Form1 window(services);
    dialogs.setParent(&window);
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - QPoint(window.frameGeometry().width() / 2, window.frameGeometry().height() / 2));
    window.show();
    return app.exec();
}

} // namespace karomat
