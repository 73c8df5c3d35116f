#pragma once
// frmSave: names and describes a recorded design.
#include "store/design.h"

#include <QDialog>
#include <QString>
#include <QValidator>

class QLabel;
class QLineEdit;
class QPushButton;

namespace karomat {

class ClickLabel;

// Characters that would break the design file's structure.
inline const QString NameFilterSet = NameRefusedCharacters;
inline const QString InfoFilterSet = RecordCharacters;

// Drops every character of set and every control character from text (typed or pasted alike).
QString withoutCharacters(const QString &text, const QString &set);

// Takes the refused characters out of whatever reaches a text box, then cuts what was just
// typed or pasted (the text before the cursor) to the limit; typing and pasting obey one rule.
class FilterValidator : public QValidator {
public:
    FilterValidator(QString set, int limit, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    QString m_set;
    int m_limit;
};

class frmSave : public QDialog {
    Q_OBJECT
public:
    // designName and designInfo are the shared strings the dialog hands its result back in.
    frmSave(QString &designName, QString &designInfo, QWidget *parent);

    QLineEdit *txtDesignName = nullptr;
    QLineEdit *txtDesignInfo = nullptr;
    QPushButton *cmdAbbruch = nullptr;
    QPushButton *cmdSave = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *lblInfo = nullptr;
    ClickLabel *imgHilfe = nullptr;

    void cmdSave_Click();
    void cmdAbbruch_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString &m_designName;
    QString &m_designInfo;
};

} // namespace karomat
