#pragma once
// The few places where the program meets the desktop: message boxes, the clipboard, modal
// dialogs and the program's own file. Tests put their own answers behind them.
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace karomat {

// The running program's own file, the way the desktop names it.
struct ProgramInfo {
    QString folder;         // without a trailing separator (except a root folder)
    QString baseName;       // file name without extension
    QString executablePath; // the file that is checksummed

    // The design file: the program's folder, its base name, ".ini".
    QString designPath() const;

    static ProgramInfo current();
    static ProgramInfo fromExecutable(const QString &path);
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void notice(const QString &text) = 0; // information icon, OK
    virtual bool ask(const QString &text) = 0;    // question icon, Yes and No; true on Yes
    virtual void plain(const QString &text) = 0;  // no icon, OK
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString &text) = 0;
};

// Message boxes titled "Karomat", modal over parent.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void notice(const QString &text) override;
    bool ask(const QString &text) override;
    void plain(const QString &text) override;

private:
    QWidget *m_parent;
};

class QtClipboard : public Clipboard {
public:
    void clear() override;
    void setText(const QString &text) override;
};

// Runs a dialog modally; tests fill in and close the dialog instead.
using DialogRunner = std::function<void(QDialog &)>;
DialogRunner execDialog();

// Makes the compiled-in pictures available; cheap after the first call.
void ensureAssets();

inline const QString ApplicationTitle = QStringLiteral("Karomat");

} // namespace karomat
