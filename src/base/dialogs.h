#pragma once
// Message boxes and modal dialogs: tests put their own answers behind these.
#include <QString>
#include <QUrl>
#include <functional>

class QDialog;
class QWidget;

namespace karomat {

inline const QString ApplicationTitle = QStringLiteral("Karomat");

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void notice(const QString &text) = 0; // information icon, OK
    virtual bool ask(const QString &text) = 0;    // question icon, Yes and No; true on Yes
    // One of a row of like questions: Yes and No, and "Ja, alle" and "Nein, alle" to give the
    // same answer to the rest of the row.
    enum class Answer { Yes, No, YesToAll, NoToAll };
    virtual Answer askInRow(const QString &text) { return ask(text) ? Answer::Yes : Answer::No; }
    virtual void plain(const QString &text) = 0;  // no icon, OK
    // A notice that ends in a link the user can follow: lead, then where link points.
    virtual void noticeLink(const QString &lead, const QUrl &link) { notice(lead + linkText(link)); }

    // How a link reads: a local file as its path, anything else as its address.
    static QString linkText(const QUrl &link);
};

// Hands a link to the desktop (its browser or file viewer); false when that failed.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener desktopOpener();

// Message boxes titled "Karomat", modal over parent, showing their text as plain text.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void setUrlOpener(UrlOpener open) { m_open = std::move(open); }
    void notice(const QString &text) override;
    bool ask(const QString &text) override;
    Answer askInRow(const QString &text) override;
    void plain(const QString &text) override;
    void noticeLink(const QString &lead, const QUrl &link) override;

private:
    QWidget *m_parent;
    UrlOpener m_open = desktopOpener();
};

// Questions of one kind, one for each of many designs: with more than one to come, each offers
// "Ja, alle" and "Nein, alle", and that answer stands for the rest without asking.
class RowOfQuestions {
public:
    RowOfQuestions(Dialogs &dialogs, qsizetype count) : m_dialogs(dialogs), m_count(count) {}
    bool ask(const QString &text);

private:
    Dialogs &m_dialogs;
    qsizetype m_count;
    enum class ForAll { Ask, Yes, No } m_forAll = ForAll::Ask;
};

// Runs a dialog modally; tests fill in and close the dialog instead.
using DialogRunner = std::function<void(QDialog &)>;
DialogRunner execDialog();

} // namespace karomat
