#include "base/dialogs.h"

#include <QDialog>
#include <QMessageBox>

namespace karomat {

namespace {
// The program's texts break lines with CR LF; a message box wants LF alone.
QString forDisplay(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, ApplicationTitle, forDisplay(text), buttons, parent);
    box.setTextFormat(Qt::PlainText); // names come from the design file
    if (buttons & QMessageBox::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}
} // namespace

void QtDialogs::notice(const QString &text) { showBox(m_parent, QMessageBox::Information, text, QMessageBox::Ok); }
void QtDialogs::plain(const QString &text) { showBox(m_parent, QMessageBox::NoIcon, text, QMessageBox::Ok); }

bool QtDialogs::ask(const QString &text)
{
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

DialogRunner execDialog()
{
    return [](QDialog &dialog) { dialog.exec(); };
}

} // namespace karomat
