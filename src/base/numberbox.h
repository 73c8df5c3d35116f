#pragma once
// The program's box for a number with decimals, and the small dialog that asks for one. Both
// read and show numbers the German way whatever the system's locale (see numbers.h): a spin box
// of the locale would read "-2,5" as -25 under an English locale and "2.5" as 25 under a German one.
#include "base/dialogs.h"

#include <QDoubleSpinBox>
#include <QString>
#include <optional>

class QWidget;

namespace karomat {

class NumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &input) const override;

signals:
    // The typed text changed, whether or not it is a number yet (textChanged waits for one).
    void entryChanged();
};

struct NumberQuestion {
    QString title, label;
    double value = 0, minimum = 0, maximum = 0;
    int decimals = 1;
};

// Asks for a number in a modal dialog titled question.title: the label above a NumberBox, "OK"
// only while the box holds a number in range. nullopt when the player cancels. run shows the
// dialog (tests fill it in instead); the box is named "number".
std::optional<double> askDecimal(QWidget *parent, const NumberQuestion &question, const DialogRunner &run);

} // namespace karomat
