/*
 * Gives a spin box its own reading and writing of numbers, and asks for one number in a modal
 * dialog built around it. Each edit is checked by validate(), and the same check, through
 * hasAcceptableInput(), enables the OK button and guards accept(). The accepted number is stored
 * in the dialog before it closes, and askDecimal() returns that copy.
 */
#include "base/numberbox.h"

#include "base/numbers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karomat {

NumberBox::NumberBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    // The line edit signals each change of its text, even to an unfinished entry, which the OK
    // button has to follow.
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberBox::entryChanged);
}

QValidator::State NumberBox::validate(QString &input, int &) const
{
    switch (checkNumberEntry(input, minimum(), maximum(), decimals())) {
    case NumberEntry::Acceptable:
        return QValidator::Acceptable;
    case NumberEntry::Intermediate:
        return QValidator::Intermediate;
    case NumberEntry::Invalid:
        break;
    }
    return QValidator::Invalid;
}

// Text that does not parse leaves the current value standing.
double NumberBox::valueFromText(const QString &text) const { return parseDecimal(text).value_or(value()); }

QString NumberBox::textFromValue(double value) const { return decimalText(value, decimals()); }

// The spin box's own fixup would add the locale's group separators.
void NumberBox::fixup(QString &) const {}

namespace {
// Closes with "OK" or Enter only while the box holds a number in range, and keeps that number:
// on hiding, a spin box puts its last number back over an unfinished entry.
class NumberDialog : public QDialog {
public:
    using QDialog::QDialog;
    NumberBox *box = nullptr;
    // Stays empty until accept() succeeds.
    std::optional<double> answer;
    void accept() override
    {
        if (!box->hasAcceptableInput())
            return;
        // Brings value() up to date with the typed text; it must be read before QDialog::accept()
        // hides the box.
        box->interpretText();
        answer = box->value();
        QDialog::accept();
    }
};
} // namespace

std::optional<double> askDecimal(QWidget *parent, const NumberQuestion &question, const DialogRunner &run)
{
    NumberDialog dialog(parent);
    dialog.setWindowTitle(question.title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(question.label, &dialog);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto *box = dialog.box = new NumberBox(&dialog);
    box->setObjectName(QStringLiteral("number"));
    // Decimals, range, value, in that order: the box rounds to its decimals and clamps to its
    // range, so 150 set under the default maximum of 99.99 would be cut to that.
    box->setDecimals(question.decimals);
    box->setRange(question.minimum, question.maximum);
    box->setValue(question.value);
    box->selectAll();
    label->setBuddy(box);
    layout->addWidget(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(box, &NumberBox::entryChanged, ok, [box, ok] { ok->setEnabled(box->hasAcceptableInput()); });
    run(dialog);
    // Cancel, Escape and closing the window all end as rejected and give nullopt.
    return dialog.result() == QDialog::Accepted ? dialog.answer : std::nullopt;
}

} // namespace karomat
