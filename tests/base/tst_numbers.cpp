// Numbers the German way whatever the system's locale: shown with a decimal comma, typed with a
// comma or a point, in the texts and in the program's number box and question.
#include "base/numberbox.h"
#include "base/numbers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace karomat;

namespace {
const char *const Locales[] = {"C", "en_US", "de_DE", "fr_FR"};

// Sets the locale every new widget and QLocale() take, until the guard goes.
auto underLocale(const QString &name)
{
    const QLocale before;
    QLocale::setDefault(QLocale(name));
    return qScopeGuard([before] { QLocale::setDefault(before); });
}
} // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void decimalTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        for (const char *l : Locales) {
            const QString locale = QString::fromLatin1(l);
            QTest::addRow("%s: -2,5", l) << locale << -2.5 << 1 << QStringLiteral("-2,5");
            QTest::addRow("%s: 1234,5 without separators", l) << locale << 1234.5 << 1 << QStringLiteral("1234,5");
            QTest::addRow("%s: 3 at one decimal", l) << locale << 3.0 << 1 << QStringLiteral("3,0");
            QTest::addRow("%s: whole", l) << locale << 17.0 << 0 << QStringLiteral("17");
            QTest::addRow("%s: -0,04 has no sign", l) << locale << -0.04 << 1 << QStringLiteral("0,0");
            QTest::addRow("%s: -0,06", l) << locale << -0.06 << 1 << QStringLiteral("-0,1");
        }
    }
    void decimalTexts()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        const auto restore = underLocale(locale);
        QCOMPARE(decimalText(value, decimals), text);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        for (const char *l : Locales) {
            const QString locale = QString::fromLatin1(l);
            QTest::addRow("%s: -2,5", l) << locale << "-2,5" << true << -2.5;
            QTest::addRow("%s: -2.5", l) << locale << "-2.5" << true << -2.5;
            QTest::addRow("%s: minus sign", l) << locale << QStringLiteral("−2,5") << true << -2.5;
            QTest::addRow("%s: +3", l) << locale << "+3" << true << 3.0;
            QTest::addRow("%s: blanks", l) << locale << " 4,25 " << true << 4.25;
            QTest::addRow("%s: ,5", l) << locale << ",5" << true << 0.5;
            QTest::addRow("%s: 5,", l) << locale << "5," << true << 5.0;
            QTest::addRow("%s: 1.234,5 (two separators)", l) << locale << "1.234,5" << false << 0.0;
            QTest::addRow("%s: 1,234.5", l) << locale << "1,234.5" << false << 0.0;
            QTest::addRow("%s: exponent", l) << locale << "1e3" << false << 0.0;
            QTest::addRow("%s: nan", l) << locale << "nan" << false << 0.0;
            QTest::addRow("%s: inf", l) << locale << "inf" << false << 0.0;
            QTest::addRow("%s: empty", l) << locale << "" << false << 0.0;
            QTest::addRow("%s: a sign alone", l) << locale << "-" << false << 0.0;
            QTest::addRow("%s: more digits than a double holds", l) << locale << QString(400, QLatin1Char('9'))
                                                                     << false << 0.0;
            QTest::addRow("%s: Arabic-Indic digits", l) << locale << QStringLiteral("\u0663") << false << 0.0;
        }
    }
    void parsing()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const auto restore = underLocale(locale);
        const std::optional<double> read = parseDecimal(text);
        QCOMPARE(read.has_value(), number);
        if (number)
            QCOMPARE(*read, value);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("entry"); // NumberEntry
        const int invalid = int(NumberEntry::Invalid), intermediate = int(NumberEntry::Intermediate),
                  acceptable = int(NumberEntry::Acceptable);
        QTest::newRow("-2,5") << "-2,5" << 1 << acceptable;
        QTest::newRow("-2.5") << "-2.5" << 1 << acceptable;
        QTest::newRow("80") << "80" << 1 << acceptable;
        QTest::newRow("a sign alone") << "-" << 1 << intermediate;
        QTest::newRow("empty") << "" << 1 << intermediate;
        QTest::newRow("a separator alone") << "," << 1 << intermediate;
        QTest::newRow("beyond the range") << "80,5" << 1 << intermediate;
        QTest::newRow("two decimals at one") << "2,55" << 1 << invalid;
        QTest::newRow("a separator at none") << "2," << 0 << invalid;
        QTest::newRow("a letter") << "2a" << 1 << invalid;
        QTest::newRow("a group separator") << "1.000,5" << 1 << invalid;
    }
    void entries()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(int, entry);
        QCOMPARE(int(checkNumberEntry(text, -80, 80, decimals)), entry);
    }

    // Typed into the box as a player types: comma and point read alike in every locale.
    void boxReadsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown"); // after the box has taken the value
        for (const char *l : Locales) {
            const QString locale = QString::fromLatin1(l);
            QTest::addRow("%s: -2,5", l) << locale << "-2,5" << -2.5 << "-2,5";
            QTest::addRow("%s: -2.5", l) << locale << "-2.5" << -2.5 << "-2,5";
            QTest::addRow("%s: 12", l) << locale << "12" << 12.0 << "12,0";
            QTest::addRow("%s: a second decimal is refused", l) << locale << "1,25" << 1.2 << "1,2";
            QTest::addRow("%s: letters are refused", l) << locale << "x7" << 7.0 << "7,0";
        }
    }
    void boxReadsWhatIsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const auto restore = underLocale(locale);
        NumberBox box;
        box.setDecimals(1);
        box.setRange(-80, 80);
        box.setValue(3);
        QCOMPARE(box.text(), QStringLiteral("3,0"));
        box.show();
        box.selectAll();
        QTest::keyClicks(&box, typed);
        box.interpretText();
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), shown);
        QTest::keyClick(&box, Qt::Key_Up); // a step shows the comma, too
        QCOMPARE(box.text(), decimalText(value + 1, 1));
    }

    // The question: the number typed, or nothing when cancelled or when the box holds no number.
    void question_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<double>("answer"); // NaN: none
        for (const char *l : Locales) {
            const QString locale = QString::fromLatin1(l);
            QTest::addRow("%s: -2,5", l) << locale << "-2,5" << true << true << -2.5;
            QTest::addRow("%s: 0.5", l) << locale << "0.5" << true << true << 0.5;
            QTest::addRow("%s: cancelled", l) << locale << "-2,5" << false << true << qQNaN();
            QTest::addRow("%s: beyond the range", l) << locale << "90" << true << false << qQNaN();
            QTest::addRow("%s: a sign alone", l) << locale << "-" << true << false << qQNaN();
        }
    }
    void question()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(bool, okEnabled);
        QFETCH(double, answer);
        const auto restore = underLocale(locale);
        bool ran = false;
        const std::optional<double> got = askDecimal(
            nullptr, {QStringLiteral("Tischkorrektur"), QStringLiteral("Korrektur:"), 2, -80, 80, 1},
            [&](QDialog &d) {
                ran = true;
                QCOMPARE(d.windowTitle(), QStringLiteral("Tischkorrektur"));
                auto *box = d.findChild<NumberBox *>(QStringLiteral("number"));
                QVERIFY(box);
                QCOMPARE(box->text(), QStringLiteral("2,0"));
                d.show();
                box->selectAll();
                QTest::keyClicks(box, typed);
                QPushButton *ok = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
                QCOMPARE(ok->isEnabled(), okEnabled);
                if (accept)
                    d.accept(); // as Enter would, whether or not "OK" takes it
                else
                    d.reject();
            });
        QVERIFY(ran);
        QCOMPARE(got.has_value(), !std::isnan(answer));
        if (got)
            QCOMPARE(*got, answer);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
