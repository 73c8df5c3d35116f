#pragma once
// A main window with answers and observers behind its seams, in a folder of its own.
#include "editor/savedialog.h"
#include "shell/form1.h"
#include "support/fakedialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

namespace karomat::test {

struct FakeClipboard : Clipboard {
    QString contents = QStringLiteral("old");
    QStringList history;
    void clear() override { contents.clear(); }
    void setText(const QString &t) override
    {
        contents = t;
        history << t;
    }
    QString text() const override { return contents; }
};

struct Fixture {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeClipboard clipboard;
    std::function<void(frmSave &)> onSaveDialog; // fills in and closes the save dialog
    std::unique_ptr<Form1> form;

    explicit Fixture(const QString &baseName = QStringLiteral("Karomat"), int32_t checksum = -1)
    {
        Services s;
        s.program.folder = dir.path();
        s.program.baseName = baseName;
        s.program.executablePath = dir.filePath(baseName);
        s.dialogs = &dialogs;
        s.clipboard = &clipboard;
        s.locale = QLocale(QLocale::German, QLocale::Germany);
        s.programChecksum = checksum;
        s.runDialog = [this](QDialog &d) {
            if (onSaveDialog)
                onSaveDialog(static_cast<frmSave &>(d));
        };
        form = std::make_unique<Form1>(s);
    }

    Form1 &f() { return *form; }
    QString iniPath() const { return dir.filePath(QStringLiteral("Karomat.ini")); }

    void writeIni(const QByteArray &bytes)
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readIni() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Chooses an entry of the cushion-count box as the user does.
    void chooseCushions(const QString &text)
    {
        f().cmbBandenAnz->setCurrentIndex(f().cmbBandenAnz->findText(text));
        f().cmbBandenAnz_Click();
    }
    // A press and click on the table, as a modified press followed by its release.
    void tableClick(Qt::MouseButton b, Qt::KeyboardModifiers m, float x, float y)
    {
        f().Picture1_MouseDown(b, m, x, y);
        f().Picture1_Click();
    }
    // Saves through the dialog with the given name and description.
    void saveAs(const QString &name, const QString &info)
    {
        onSaveDialog = [name, info](frmSave &d) {
            d.txtDesignName->setText(name);
            d.txtDesignInfo->setText(info);
            d.cmdSave->click();
        };
        f().cmdSaveDesign_Click();
        onSaveDialog = nullptr;
    }
};

} // namespace karomat::test
