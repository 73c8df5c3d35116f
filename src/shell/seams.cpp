#include "shell/seams.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace karomat {

ProgramInfo ProgramInfo::fromExecutable(const QString &path)
{
    const QFileInfo info(path);
    ProgramInfo p;
    p.executablePath = info.absoluteFilePath();
    p.folder = QDir::toNativeSeparators(info.absolutePath());
    p.baseName = info.completeBaseName();
    return p;
}

QString ProgramInfo::designPath() const
{
    const QString file = baseName + QStringLiteral(".ini");
    if (folder.endsWith(QDir::separator()) || folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QDir::separator() + file;
}

ProgramInfo ProgramInfo::current()
{
    return fromExecutable(QCoreApplication::applicationFilePath());
}

namespace {
// The program's texts break lines with CR LF; a message box wants LF alone.
QString forDisplay(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, ApplicationTitle, forDisplay(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

void QtDialogs::notice(const QString &text) { showBox(m_parent, QMessageBox::Information, text); }
void QtDialogs::plain(const QString &text) { showBox(m_parent, QMessageBox::NoIcon, text); }

bool QtDialogs::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle, forDisplay(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText); // names come from the design file
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }
void QtClipboard::setText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

DialogRunner execDialog()
{
    return [](QDialog &dialog) { dialog.exec(); };
}

} // namespace karomat

// The pictures are compiled into the core library; a static library needs them registered.
static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace karomat {
void ensureAssets()
{
    static const bool done = (registerAssets(), true);
    (void)done;
}
} // namespace karomat
