#include "base/dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QAbstractButton>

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

Dialogs::Answer QtDialogs::askInRow(const QString &text)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle, forDisplay(text),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // With two "No" buttons the box picks no escape button itself and then refuses Escape and
    // its close button.
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::YesToAll)->setText(QStringLiteral("Ja, &alle"));
    box.button(QMessageBox::NoToAll)->setText(QStringLiteral("Nein, a&lle"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    case QMessageBox::NoToAll:
        return Answer::NoToAll;
    default: // No, or the box closed
        return Answer::No;
    }
}

QString Dialogs::linkText(const QUrl &link)
{
    return link.isLocalFile() ? link.toLocalFile() : link.toString();
}

UrlOpener desktopOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void QtDialogs::noticeLink(const QString &lead, const QUrl &link)
{
    // Our own words and an address we chose, escaped, so the link can be clicked.
    QMessageBox box(QMessageBox::Information, ApplicationTitle,
                    forDisplay(lead).toHtmlEscaped() + QStringLiteral("<a href=\"%1\">%2</a>")
                                                           .arg(QString::fromUtf8(link.toEncoded()).toHtmlEscaped(),
                                                                linkText(link).toHtmlEscaped()),
                    QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::RichText);
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.setDefaultButton(QMessageBox::Ok);
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    // Followed in the desktop's browser; a desktop without one (no xdg-open) gets the address
    // to open by hand.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, &box, [this, &box, ok, link] {
            if (!m_open || !m_open(link)) {
                box.setInformativeText(QStringLiteral("Der Browser ließ sich nicht öffnen. Bitte öffnen Sie von Hand:\n")
                                       + linkText(link));
                for (QLabel *shown : box.findChildren<QLabel *>())
                    if (shown->text() == box.informativeText()) {
                        shown->setTextFormat(Qt::PlainText);
                        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
                    }
            }
            // The clicked link keeps the keyboard otherwise, and Return would follow it again.
            ok->setFocus();
        });
    }
    box.exec();
}

DialogRunner execDialog()
{
    return [](QDialog &dialog) { dialog.exec(); };
}

bool RowOfQuestions::ask(const QString &text)
{
    if (m_forAll != ForAll::Ask)
        return m_forAll == ForAll::Yes;
    if (m_count < 2)
        return m_dialogs.ask(text);
    switch (m_dialogs.askInRow(text)) {
    case Dialogs::Answer::Yes:
        return true;
    case Dialogs::Answer::No:
        return false;
    case Dialogs::Answer::YesToAll:
        m_forAll = ForAll::Yes;
        return true;
    case Dialogs::Answer::NoToAll:
        m_forAll = ForAll::No;
        return false;
    }
    return false;
}

} // namespace karomat
