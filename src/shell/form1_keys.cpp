// The window's keys, the help message and the version label.
#include "base/clicklabel.h"
#include "shell/form1.h"
#include "shell/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace karomat {

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDesignInfo->viewport())
        return descriptionBoxEvent(event) || QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // A shortcut is offered to the focused control first; it may keep the key for itself.
    if (type == QEvent::ShortcutOverride && watched == focusWidget()
        && windowTakesShortcut(*static_cast<QKeyEvent *>(event))) {
        event->ignore(); // not the control's: the window's shortcut runs
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return QWidget::eventFilter(watched, event);
    // Each key is looked at once, where it is first delivered: the window's focused control, or
    // the window itself when no control has the focus. A key the control ignores travels on to
    // its parents as the same event; while a message box closes, the application's focus is
    // nowhere for a moment, but the window's own focused control stays what it was.
    QWidget *focused = focusWidget();
    if (focused ? w != focused : w != this)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            Form_KeyUp(key->key());
        return false;
    }
    if (key->key() == Qt::Key_F6) {
        // On the press: with Ctrl or Shift held, X delivers the release without its modifier.
        if (!key->isAutoRepeat())
            Readout_KeyDown(key->modifiers());
        return true;
    }
    if (key->key() == Qt::Key_F7 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        if (!key->isAutoRepeat())
            OpenTraining();
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        return Form_KeyPress(QChar(27));
    const QString text = key->text();
    if (text.size() == 1)
        return Form_KeyPress(text[0]);
    return false;
}

bool Form1::Form_KeyPress(QChar c)
{
    if (c.unicode() == 27) {
        close();
        return true;
    }
    if (c == QLatin1Char('?'))
        ShowHelp(); // the "?" still reaches the focused control afterwards
    return false;
}

void Form1::ShowHelp()
{
    const QUrl help = helpLocation(m_services.program, m_services.guideFolders);
    if (help.isEmpty())
        m_services.dialogs->notice(guideMissingText());
    else
        m_services.dialogs->noticeLink(QStringLiteral("Hilfe finden Sie auf "), help);
}

void Form1::lblVersion_MouseDown()
{
    const QString number = QString::number(ProgramChecksum);
    lblVersion->setText(number);
    m_services.clipboard->clear();
    m_services.clipboard->setText(QStringLiteral("Prüfsumme ") + m_services.program.baseName
                                  + QStringLiteral(".exe (") + number + QLatin1Char(')'));
}

void Form1::lblVersion_MouseUp() { lblVersion->setText(VersionCaption); }

} // namespace karomat
