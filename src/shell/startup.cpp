#include "shell/startup.h"

#include "editor/sheet.h"
#include "shell/commandline.h"
#include "shell/crc32.h"
#include "shell/form1.h"
#include "store/designfile.h"
#include "store/safefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QLibraryInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <optional>
#include <qplatformdefs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karomat {

bool isPrivateFolder(const QString &path)
{
    QT_STATBUF st;
    if (QT_LSTAT(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool ensurePrivateFolder(const QString &path)
{
    if (!QFileInfo::exists(path) && !QDir().mkpath(path))
        return false;
    QT_STATBUF st;
    if (QT_LSTAT(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
        ::chmod(QFile::encodeName(path).constData(), 0700);
    return isPrivateFolder(path);
}

QString instanceLockPath(const ProgramInfo &program)
{
    // A lock in a folder that others can write could be made by them first and keep the
    // program from starting; so only the user's own runtime folder or a private one of ours.
    QString dir = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !isPrivateFolder(dir)) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (dir.isEmpty())
            return QString();
        dir += QStringLiteral("/karomat-locks");
        if (!ensurePrivateFolder(dir))
            return QString();
    }
    return dir + QLatin1Char('/') + program.baseName + QStringLiteral(".instance.lock");
}

DesignLocation designPathFor(const ProgramInfo &program, const QString &requested, const QString &dataFolder)
{
    if (!requested.isEmpty())
        return {QFileInfo(requested).absoluteFilePath(), QString()};
    if (QFileInfo(program.folder).isWritable())
        return {program.designPath(), QString()};
    DesignLocation location{QDir(dataFolder).filePath(program.baseName + QStringLiteral(".ini")), QString()};
    if (!QDir().mkpath(dataFolder))
        location.error = QStringLiteral("Der Ordner für die Designs kann nicht angelegt werden: %1").arg(dataFolder);
    return location;
}

QString designFileRefusal(const QString &requested)
{
    if (requested.isEmpty())
        return QString();
    const QFileInfo info(requested);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("Die Design-Datei %1 ist eine Verknüpfung, die ins Leere oder im Kreis führt.").arg(requested);
    if (info.exists() && !info.isFile())
        return QStringLiteral("Die Design-Datei %1 ist keine gewöhnliche Datei.").arg(requested);
    return QString();
}

QPrintDialog *sheetsPrintDialog(QPrinter &printer, QWidget *parent, int perPage)
{
    auto *dialog = new QPrintDialog(&printer, parent);
    dialog->setWindowTitle(QStringLiteral("Trainingsblätter drucken"));
    auto *sheets = new QWidget;
    sheets->setWindowTitle(QStringLiteral("Trainingsblätter"));
    auto *form = new QFormLayout(sheets);
    auto *count = new QComboBox(sheets);
    count->setObjectName(QStringLiteral("perPage"));
    for (int n : SheetsPerPageChoices)
        count->addItem(n == 1 ? QStringLiteral("1 Design") : QStringLiteral("%1 Designs").arg(n), n);
    count->setCurrentIndex(std::max(0, count->findData(perPage)));
    form->addRow(QStringLiteral("Designs je &Seite:"), count);
    dialog->setOptionTabs({sheets});
    return dialog;
}

QString alreadyRunningText(const ProgramInfo &program)
{
    return program.baseName + QStringLiteral(" wurde schon gestartet!");
}

int Main(QApplication &app, const CommandLine &line)
{
    app.setApplicationName(ApplicationTitle);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtGerman);

    Services services;
    services.program = ProgramInfo::current();
    const DesignLocation designs = designPathFor(services.program, line.designs,
                                                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    services.designPath = designs.path;
    services.trainingPath = line.training; // opened on the first F7, not here
    services.programChecksum = modCRC::FileCrc32(services.program.executablePath);

    QtDialogs dialogs;
    QtClipboard clipboard;
    services.dialogs = &dialogs;
    services.clipboard = &clipboard;
    services.runDialog = execDialog();
    QWidget *window = nullptr; // the main window, once it is there
    // Both dialogs offer the choice made last time in this run.
    services.askImagePath = [&window, withCaption = false](const QString &suggested) mutable -> Services::PictureChoice {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QFileDialog dialog(window, QStringLiteral("Tisch als Bild speichern"), QDir(pictures).filePath(suggested),
                           QStringLiteral("PNG-Bilder (*.png)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt's own dialog, so that it can carry the choice of the caption.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *caption = new QCheckBox(QStringLiteral("Name und &Beschreibung unter den Tisch"), &dialog);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setToolTip(QStringLiteral("Für eine Nachricht: der Name des Designs und seine Beschreibung "
                                           "stehen im Bild unter dem Tisch."));
        caption->setChecked(withCaption);
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
            grid->addWidget(caption, grid->rowCount(), 0, 1, grid->columnCount());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        withCaption = caption->isChecked();
        return {dialog.selectedFiles().constFirst(), withCaption};
    };
    services.askPrinter = [&window, perPage = 1](QPrinter &printer) mutable -> Services::PrintChoice {
        const std::unique_ptr<QPrintDialog> dialog(sheetsPrintDialog(printer, window, perPage));
        if (dialog->exec() != QDialog::Accepted)
            return {};
        perPage = dialog->findChild<QComboBox *>(QStringLiteral("perPage"))->currentData().toInt();
        return {true, perPage};
    };
    services.locale = QLocale::system();

    // A lock left by a crashed instance is stale and taken over. Without a private folder for
    // it the program still starts, only without the one-instance rule.
    const QString lockPath = instanceLockPath(services.program);
    std::optional<QLockFile> lock;
    if (!lockPath.isEmpty()) {
        lock.emplace(lockPath);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            dialogs.plain(alreadyRunningText(services.program));
            return 0;
        }
    }
    if (!designs.error.isEmpty()) // the window still shows; saving will say why it cannot
        dialogs.plain(designs.error);
    // What the design file has to tell comes in the middle of an operation that holds the
    // file locked: shown once that operation is done.
    files::setNoticeHandler([&dialogs](const QString &text) {
        QTimer::singleShot(0, qApp, [&dialogs, text] { dialogs.notice(text); });
    });
    const auto quiet = qScopeGuard([] { files::setNoticeHandler(nullptr); });
    // Only the one running instance may clear what a save that was killed left behind.
    modIniFile::RemoveStaleCopies(services.designPath);

    Form1 form(services);
    window = &form;
    dialogs.setParent(&form);
    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - QPoint(form.frameGeometry().width() / 2, form.frameGeometry().height() / 2));
    form.show();
    return app.exec();
}

} // namespace karomat
