// The training window with a real practice log in a folder of its own: series made from what the
// main window lists, changed and deleted with the keys; a series played with Space, +, -,
// Backspace and Esc, each attempt in the log as the key is pressed; a failed commit said at once
// and not counted; and where the window goes beside the main window.
#include "support/fakedialogs.h"
#include "training/pinentry.h"
#include "geometry/tablegeometry.h"
#include "store/designrecord.h"
#include "support/paths.h"
#include "training/trainingwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <deque>
#include <sys/resource.h>

using namespace karomat;
using karomat::test::FakeDialogs;
using karomat::test::path;
using karomat::test::Worked;

namespace {

const QString Two = QStringLiteral("zwei Banden");

// A training window on a fresh log, the main window's list and its table played by fakes.
struct Bench {
    QTemporaryDir dir;
    PracticeLog log;
    FakeDialogs dialogs;
    ListedDesigns listed{Two, {QStringLiteral("Ecke"), QStringLiteral("Faq"), QStringLiteral("Lang")}, QString()};
    QStringList shown;                 // "section/name" of each design the table was asked to show
    QStringList stored{QStringLiteral("Ecke"), QStringLiteral("Faq"), QStringLiteral("Lang")}; // what the design file holds
    QStringList reshaped; // stored with another shape since
    std::deque<std::optional<DesignChoice>> choices;
    std::deque<std::optional<QString>> names;
    std::deque<std::optional<int>> attempts;
    QStringList asked; // the questions' texts and titles, in order
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(19, 0));
    QList<qint64> printed; // the series the window asked to print
    QHash<QString, QString> realRecords; // design records the diamond system reads, by name
    TableSettings tables = TableSettings{{{DefaultTableName, 0}}, 0}; // as the settings file keeps them
    QString storeRefusal;                // why the settings cannot be kept; "" when they can
    std::unique_ptr<TrainingWindow> window;

    Bench()
    {
        if (!log.open(dir.filePath(QStringLiteral("training.sqlite"))))
            qFatal("log: %s", qPrintable(log.message()));
        TrainingSeams seams;
        seams.log = &log;
        seams.dialogs = &dialogs;
        seams.listedDesigns = [this] { return listed; };
        seams.showDesign = [this](const QString &section, const QString &name) {
            shown << section + QLatin1Char('/') + name;
            return stored.contains(name);
        };
        seams.storedRecords = [this](const QList<SeriesItem> &designs) {
            QStringList records;
            for (const SeriesItem &d : designs)
                records << (realRecords.contains(d.name) ? realRecords.value(d.name)
                            : !stored.contains(d.name) ? QString()
                                                      : QStringLiteral("{400|150|180}1|2|3|%1;(%2)")
                                                            .arg(reshaped.contains(d.name) ? 9 : 4)
                                                            .arg(d.name));
            return records;
        };
        seams.now = [this] {
            now = now.addSecs(5);
            return now;
        };
        seams.questions.which = [this](const QString &text, const QString &, const QString &) {
            asked << text;
            const auto c = choices.empty() ? std::nullopt : choices.front();
            if (!choices.empty())
                choices.pop_front();
            return c;
        };
        seams.questions.text = [this](const QString &title, const QString &, const QString &) {
            asked << title;
            const auto n = names.empty() ? std::nullopt : names.front();
            if (!names.empty())
                names.pop_front();
            return n;
        };
        seams.questions.attempts = [this](const QString &title, int) {
            asked << title;
            const auto n = attempts.empty() ? std::nullopt : attempts.front();
            if (!attempts.empty())
                attempts.pop_front();
            return n;
        };
        seams.print = [this](qint64 id) { printed << id; };
        seams.tables = [this] { return tables; };
        seams.storeTables = [this](const TableSettings &t) {
            if (storeRefusal.isEmpty())
                tables = t;
            return storeRefusal;
        };
        seams.locale = QLocale(QLocale::German, QLocale::Germany);
        window = std::make_unique<TrainingWindow>(std::move(seams));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
    }

    TrainingWindow &w() { return *window; }

    // A series made with Ctrl+N, as the player answers the questions.
    void makeSeries(const QString &name, int perDesign, std::optional<DesignChoice> choice = DesignChoice::All)
    {
        choices.push_back(choice);
        names.push_back(name);
        attempts.push_back(perDesign);
        w().seriesList->setFocus();
        QTest::keyClick(w().seriesList, Qt::Key_N, Qt::ControlModifier);
    }

    QWidget *focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }

    // Plays keys: '+' and ' ' make, '-' miss, '<' Backspace, 'x' Esc, 'r' Return, digits and
    // separators typed.
    void keys(const QString &script)
    {
        for (QChar c : script) {
            QWidget *to = focused();
            switch (c.unicode()) {
            case '+': QTest::keyClick(to, Qt::Key_Plus, Qt::NoModifier); break;
            case ' ': QTest::keyClick(to, Qt::Key_Space); break;
            case '-': QTest::keyClick(to, Qt::Key_Minus); break;
            case '<': QTest::keyClick(to, Qt::Key_Backspace); break;
            case 'x': QTest::keyClick(to, Qt::Key_Escape); break;
            case 'r': QTest::keyClick(to, Qt::Key_Return); break;
            default: QTest::keyClicks(to, QString(c));
            }
        }
    }

    // The attempts of the log, as "name#number:1/0@arrival".
    QStringList logged(qint64 session)
    {
        QStringList out;
        for (const Attempt &a : log.sessionAttempts(session))
            out << QStringLiteral("%1#%2:%3%4")
                       .arg(a.name)
                       .arg(a.attemptNumber)
                       .arg(a.made ? 1 : 0)
                       .arg(a.arrival ? QStringLiteral("@") + QString::number(*a.arrival) : QString());
        return out;
    }
};

// A label's text as read: its blanks that keep parts together are blanks.
QString shown(const QLabel *label) { return QString(label->text()).replace(QChar(0xA0), QLatin1Char(' ')); }

// Answers the next QTest key as if the key were held down (auto-repeated).
void repeatKey(QWidget *to, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
    QApplication::sendEvent(to, &press);
}

} // namespace

class TestTrainingWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR); // a write past the limit fails, as on a full disk
    }

    void titleAndEmptyLog()
    {
        Bench b;
        QCOMPARE(b.w().windowTitle(), QStringLiteral("Training – Karomat"));
        QVERIFY(!b.w().isModal());
        QCOMPARE(b.w().seriesList->count(), 0);
        QVERIFY(shown(b.w().seriesFigures).contains(QStringLiteral("Strg+N")));
        QVERIFY(!b.w().startButton->isEnabled());
    }

    void newSeries_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<std::optional<DesignChoice>>("choice");
        QTest::addColumn<QStringList>("designs");
        QTest::addColumn<int>("questions"); // which-question asked or not, then name and attempts
        QTest::addRow("nothing selected: all, without asking which") << "" << std::optional<DesignChoice>()
                                                                     << QStringList{"Ecke", "Faq", "Lang"} << 2;
        QTest::addRow("one selected, all chosen") << "Faq" << std::optional(DesignChoice::All)
                                                  << QStringList{"Ecke", "Faq", "Lang"} << 3;
        QTest::addRow("one selected, only that one") << "Faq" << std::optional(DesignChoice::Selected)
                                                     << QStringList{"Faq"} << 3;
        QTest::addRow("which cancelled: no series") << "Faq" << std::optional<DesignChoice>() << QStringList{} << 1;
    }
    void newSeries()
    {
        QFETCH(QString, selected);
        QFETCH(std::optional<DesignChoice>, choice);
        QFETCH(QStringList, designs);
        QFETCH(int, questions);
        Bench b;
        b.listed.selected = selected;
        b.makeSeries(QStringLiteral("Abend"), 4, choice);
        QCOMPARE(b.asked.size(), questions);
        const QList<Series> all = b.log.series();
        if (designs.isEmpty()) {
            QCOMPARE(all.size(), 0);
            return;
        }
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].name, QStringLiteral("Abend"));
        QStringList names;
        for (const SeriesItem &i : all[0].items) {
            names << i.name;
            QCOMPARE(i.section, Two);
            QCOMPARE(i.attempts, 4);
        }
        QCOMPARE(names, designs);
        QCOMPARE(b.w().seriesList->currentItem()->text(),
                 QStringLiteral("Abend (%1 %2, %3 Versuche)").arg(designs.size()).arg(designs.size() == 1 ? "Design" : "Designs").arg(4 * designs.size()));
        QCOMPARE(b.w().designTable->rowCount(), designs.size());
    }

    void newSeriesCancelledOrImpossible()
    {
        Bench b;
        b.names.push_back(std::nullopt); // the name is cancelled
        b.attempts.push_back(10);
        QTest::keyClick(&b.w(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(b.log.series().size(), 0);
        b.listed = {};
        QTest::keyClick(&b.w(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(b.dialogs.notices.size(), 1);
        QVERIFY(b.dialogs.notices[0].contains(QStringLiteral("listet keine Designs")));
        QCOMPARE(b.log.series().size(), 0);
    }

    void changingASeries()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 3);
        const qint64 id = b.w().chosenSeries();
        const auto names = [&] {
            QStringList n;
            const Series series = *b.log.seriesById(id);
            for (const SeriesItem &i : series.items)
                n << i.name;
            return n;
        };
        b.w().designTable->setFocus();
        b.w().designTable->setCurrentCell(2, 0);
        QTest::keyClick(b.w().designTable, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(names(), (QStringList{"Ecke", "Lang", "Faq"}));
        QCOMPARE(b.w().designTable->currentRow(), 1);
        QTest::keyClick(b.w().designTable, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(names(), (QStringList{"Lang", "Ecke", "Faq"}));
        QTest::keyClick(b.w().designTable, Qt::Key_Up, Qt::ControlModifier); // already at the top
        QCOMPARE(names(), (QStringList{"Lang", "Ecke", "Faq"}));
        QTest::keyClick(b.w().designTable, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(names(), (QStringList{"Ecke", "Lang", "Faq"}));
        QTest::keyClick(b.w().designTable, Qt::Key_Delete);
        QCOMPARE(names(), (QStringList{"Ecke", "Faq"}));
        QCOMPARE(b.log.series().size(), 1); // Del in the table removes a design, not the series
        // Added from the main window's list: a name already there is not taken twice.
        b.listed = {Two, {QStringLiteral("Faq"), QStringLiteral("Neu")}, QString()};
        b.attempts.push_back(7);
        QTest::keyClick(b.w().designTable, Qt::Key_Insert);
        QCOMPARE(names(), (QStringList{"Ecke", "Faq", "Neu"}));
        QCOMPARE(b.log.seriesById(id)->items.constLast().attempts, 7);
        b.names.push_back(QStringLiteral("Morgen"));
        QTest::keyClick(b.w().designTable, Qt::Key_F2);
        QCOMPARE(b.log.seriesById(id)->name, QStringLiteral("Morgen"));
    }

    // Ctrl+P prints the series chosen in the list; without one it says what to do, and while a
    // series is played it prints nothing.
    void ctrlPPrintsTheChosenSeries()
    {
        Bench b;
        b.w().seriesList->setFocus();
        QTest::keyClick(b.w().seriesList, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(b.printed.isEmpty());
        QCOMPARE(b.dialogs.notices,
                 QStringList{QStringLiteral("Wählen Sie zuerst die Trainingsreihe, die gedruckt werden soll.")});
        b.makeSeries(QStringLiteral("Abend"), 3);
        const qint64 abend = b.w().chosenSeries();
        b.makeSeries(QStringLiteral("Morgen"), 2);
        const qint64 morgen = b.w().chosenSeries();
        QVERIFY(abend != morgen);
        b.w().chooseSeries(abend);
        QTest::keyClick(b.w().seriesList, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(b.printed, QList<qint64>{abend});
        b.w().chooseSeries(morgen);
        QTest::keyClick(b.w().designTable, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(b.printed, (QList<qint64>{abend, morgen}));
        b.w().startSeries();
        QCOMPARE(b.w().page(), TrainingWindow::Page::Playing);
        QTest::keyClick(b.focused(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(b.printed.size(), 2);
    }

    void deletingASeriesKeepsItsAttempts_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addRow("No keeps it") << false;
        QTest::addRow("Yes deletes it") << true;
    }
    void deletingASeriesKeepsItsAttempts()
    {
        QFETCH(bool, yes);
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 1);
        b.keys(QStringLiteral("r+-+"));
        b.keys(QStringLiteral("r"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Overview);
        b.dialogs.answers.push_back(yes);
        b.w().seriesList->setFocus();
        QTest::keyClick(b.w().seriesList, Qt::Key_Delete);
        QCOMPARE(b.dialogs.questions.size(), 1);
        QVERIFY(b.dialogs.questions[0].contains(QStringLiteral("„Abend“")));
        QCOMPARE(b.log.series().size(), yes ? 0 : 1);
        QCOMPARE(b.w().seriesList->count(), yes ? 0 : 1);
        QCOMPARE(b.log.csvText().count(QLatin1Char('\n')), 1 + 3);
    }

    // Each key as the player presses it, the log as it stands after the keys, and what is shown.
    void playing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("makes");
        QTest::addRow("Space and + make, - misses") << " +-" << QStringList{"Ecke#1:1", "Ecke#2:1", "Faq#1:0"}
                                                    << "Design 2 von 2 · Faq · Versuch 2 von 3"
                                                    << "Treffer: 0 von 1 bei diesem Design · 2 von 3 in der Reihe";
        QTest::addRow("Backspace takes the last back") << "+-<" << QStringList{"Ecke#1:1"}
                                                       << "Design 1 von 2 · Ecke · Versuch 2 von 2"
                                                       << "Treffer: 1 von 1 bei diesem Design · 1 von 1 in der Reihe";
        QTest::addRow("Backspace over the design's edge") << "+-+<<" << QStringList{"Ecke#1:1"}
                                                          << "Design 1 von 2 · Ecke · Versuch 2 von 2"
                                                          << "Treffer: 1 von 1 bei diesem Design · 1 von 1 in der Reihe";
        QTest::addRow("an arrival typed before the key") << "22,5 -" << QStringList{"Ecke#1:1@22.5", "Ecke#2:0"}
                                                         << "Design 2 von 2 · Faq · Versuch 1 von 3"
                                                         << "Treffer: 0 von 0 bei diesem Design · 1 von 2 in der Reihe";
        QTest::addRow("a point as well") << "7.5-" << QStringList{"Ecke#1:0@7.5"}
                                         << "Design 1 von 2 · Ecke · Versuch 2 von 2"
                                         << "Treffer: 0 von 1 bei diesem Design · 0 von 1 in der Reihe";
        QTest::addRow("Backspace in a typed arrival mends the arrival") << "+23<5 " << QStringList{"Ecke#1:1", "Ecke#2:1@25"}
                                                                        << "Design 2 von 2 · Faq · Versuch 1 von 3"
                                                                        << "Treffer: 0 von 0 bei diesem Design · 2 von 2 in der Reihe";
        QTest::addRow("an arrival off the scale counts nothing") << "85 " << QStringList{}
                                                                 << "Design 1 von 2 · Ecke · Versuch 1 von 2"
                                                                 << "Treffer: 0 von 0 bei diesem Design · 0 von 0 in der Reihe";
        QTest::addRow("letters are not typed in") << "ab+" << QStringList{"Ecke#1:1"}
                                                  << "Design 1 von 2 · Ecke · Versuch 2 von 2"
                                                  << "Treffer: 1 von 1 bei diesem Design · 1 von 1 in der Reihe";
    }
    void playing()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, log);
        QFETCH(QString, status);
        QFETCH(QString, makes);
        Bench b;
        b.listed.names = {QStringLiteral("Ecke"), QStringLiteral("Faq")};
        b.makeSeries(QStringLiteral("Abend"), 2);
        // The second design gets three attempts.
        Series s = *b.log.seriesById(b.w().chosenSeries());
        s.items[1].attempts = 3;
        QVERIFY(b.log.setSeriesItems(s.id, s.items));
        b.w().reload();
        b.keys(QStringLiteral("r"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Playing);
        QCOMPARE(QApplication::focusWidget(), b.w().arrivalBox);
        b.keys(keys);
        QCOMPARE(b.logged(b.w().sessionId()), log);
        QCOMPARE(shown(b.w().statusLabel), status);
        QCOMPARE(shown(b.w().makesLabel), makes);
        QCOMPARE(b.dialogs.plains, QStringList());
    }

    void arrivalOffTheScaleIsSaidAndKept()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 2);
        b.keys(QStringLiteral("r85 "));
        QVERIFY(b.w().lastLabel->text().startsWith(QStringLiteral("Nicht gezählt: ")));
        QCOMPARE(b.w().arrivalBox->text(), QStringLiteral("85")); // to be mended, not lost
        b.keys(QStringLiteral("<<8+"));
        QCOMPARE(b.logged(b.w().sessionId()), QStringList{"Ecke#1:1@8"});
        QCOMPARE(b.w().lastLabel->text(), QStringLiteral("Letzter Versuch: Treffer, Ankunft 8"));
        QVERIFY(b.w().arrivalBox->text().isEmpty());
    }

    // A key held down repeats: one press is one attempt.
    void aHeldKeyCountsOnce()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 5);
        b.keys(QStringLiteral("r+"));
        for (int i = 0; i < 3; ++i)
            repeatKey(b.w().arrivalBox, Qt::Key_Space, QStringLiteral(" "));
        b.keys(QStringLiteral("-"));
        for (int i = 0; i < 3; ++i)
            repeatKey(b.w().arrivalBox, Qt::Key_Backspace, QString());
        QCOMPARE(b.logged(b.w().sessionId()), (QStringList{"Ecke#1:1", "Ecke#2:0"}));
    }

    // The table shows the design each key counts for: at the start, on to the next, and back
    // again after a take-back over the edge.
    void theTableFollowsTheSeries()
    {
        Bench b;
        b.listed.names = {QStringLiteral("Ecke"), QStringLiteral("Faq")};
        b.makeSeries(QStringLiteral("Abend"), 2);
        b.keys(QStringLiteral("r"));
        QCOMPARE(b.shown, QStringList{"zwei Banden/Ecke"});
        b.keys(QStringLiteral("+"));
        QCOMPARE(b.shown.size(), 1);
        b.keys(QStringLiteral("-"));
        QCOMPARE(b.shown, (QStringList{"zwei Banden/Ecke", "zwei Banden/Faq"}));
        b.keys(QStringLiteral("<"));
        QCOMPARE(b.shown, (QStringList{"zwei Banden/Ecke", "zwei Banden/Faq", "zwei Banden/Ecke"}));
        // A design the file no longer holds is said so; the series goes on.
        b.stored.removeAll(QStringLiteral("Faq"));
        b.keys(QStringLiteral("-"));
        QVERIFY(b.w().lastLabel->text().contains(QStringLiteral("nicht mehr in der Design-Datei")));
        b.keys(QStringLiteral("+"));
        QCOMPARE(b.logged(b.w().sessionId()), (QStringList{"Ecke#1:1", "Ecke#2:0", "Faq#1:1"}));
        QCOMPARE(b.dialogs.plains, QStringList());
    }

    void summaryAfterTheLastAttempt()
    {
        Bench b;
        b.listed.names = {QStringLiteral("Ecke"), QStringLiteral("Faq")};
        b.makeSeries(QStringLiteral("Abend"), 2);
        b.keys(QStringLiteral("r+-++"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        QCOMPARE(shown(b.w().summaryLabel), QStringLiteral("Zusammenfassung: Abend\n\n"
                                                            "1. Ecke (zwei Banden): 1 von 2 · 50 % (insgesamt 1 von 2, 50 %)\n"
                                                            "2. Faq (zwei Banden): 2 von 2 · 100 % (insgesamt 2 von 2, 100 %)\n"
                                                            "Reihe: 3 von 4 · 75 %\n"
                                                            "Die erste Sitzung dieser Reihe."));
        // A key pressed once too often counts nothing; Backspace takes the last one back.
        b.keys(QStringLiteral("-<"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Playing);
        QCOMPARE(b.logged(b.w().sessionId()), (QStringList{"Ecke#1:1", "Ecke#2:0", "Faq#1:1"}));
        b.keys(QStringLiteral("-"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        b.keys(QStringLiteral("r"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Overview);
        // The second session is measured against the first.
        b.keys(QStringLiteral("r++++"));
        QCOMPARE(shown(b.w().summaryLabel).split(QLatin1Char('\n')).mid(5),
                 (QStringList{"Vorige Sitzung (10.03.2026): 2 von 4 (50 %), diesmal +50 Prozentpunkte",
                              "Beste Sitzung (10.03.2026): 2 von 4 (50 %) – diesmal besser!"}));
        b.keys(QStringLiteral("x"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Overview);
        // The figures of the series and of its designs, pooled.
        QVERIFY(shown(b.w().seriesFigures).startsWith(QStringLiteral("Abend: 8 Versuche, 6 Treffer, 75 %")));
        QCOMPARE(b.w().designTable->item(0, 0)->text(), QStringLiteral("Ecke"));
        QCOMPARE(b.w().designTable->item(0, 1)->text(), QStringLiteral("4"));
        QCOMPARE(b.w().designTable->item(0, 2)->text(), QStringLiteral("3"));
        QCOMPARE(b.w().designTable->item(0, 3)->text(), QStringLiteral("75 %"));
    }

    // A design's history against the design file: its shape changed since, or it is gone.
    void historyNotes()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 1);
        b.keys(QStringLiteral("r+-+r"));
        b.reshaped << QStringLiteral("Faq");
        b.stored.removeAll(QStringLiteral("Lang"));
        b.w().reload();
        const auto note = [&](int row) { return b.w().designTable->item(row, 9)->text(); };
        QCOMPARE(note(0), QString());
        QCOMPARE(note(1), QStringLiteral("Form geändert"));
        QCOMPARE(note(2), QStringLiteral("nicht mehr in der Design-Datei"));
        QVERIFY(b.w().designTable->item(1, 0)->toolTip().contains(QStringLiteral("Form geändert")));
        QVERIFY(b.w().designTable->item(0, 0)->foreground() != b.w().designTable->item(1, 0)->foreground());
    }

    void escEndsEarlyAndKeepsWhatWasPlayed()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 3);
        b.keys(QStringLiteral("r+-x"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        QVERIFY(shown(b.w().summaryLabel).startsWith(QStringLiteral("Zusammenfassung: Abend (vorzeitig beendet)")));
        QVERIFY(shown(b.w().summaryLabel).contains(QStringLiteral("2. Faq (zwei Banden): nicht gespielt")));
        b.keys(QStringLiteral("<")); // an early end is not taken back
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        QCOMPARE(b.logged(b.w().sessionId()), (QStringList{"Ecke#1:1", "Ecke#2:0"}));
    }

    // A commit that fails (here the file size limit, as on a full disk) is said at once, and the
    // attempt does not count: the next key is the same attempt again.
    void aFailedCommitIsSaidAndNotCounted()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Abend"), 3);
        b.keys(QStringLiteral("r+"));
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        const rlimit none{0, before.rlim_max};
        QVERIFY(setrlimit(RLIMIT_FSIZE, &none) == 0);
        b.keys(QStringLiteral("12 "));
        QVERIFY(setrlimit(RLIMIT_FSIZE, &before) == 0);
        QCOMPARE(b.dialogs.plains.size(), 1);
        QVERIFY2(b.dialogs.plains[0].contains(QStringLiteral("zählt nicht")), qPrintable(b.dialogs.plains[0]));
        QCOMPARE(shown(b.w().statusLabel), QStringLiteral("Design 1 von 3 · Ecke · Versuch 2 von 3"));
        QCOMPARE(b.w().arrivalBox->text(), QStringLiteral("12")); // kept for the next try
        b.keys(QStringLiteral("-"));
        QCOMPARE(b.logged(b.w().sessionId()), (QStringList{"Ecke#1:1", "Ecke#2:0@12"}));
        QCOMPARE(shown(b.w().statusLabel), QStringLiteral("Design 1 von 3 · Ecke · Versuch 3 von 3"));
    }

    void aReadOnlyLogSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("training.sqlite"));
        {
            PracticeLog made;
            QVERIFY(made.open(path));
            QVERIFY(made.createSeries(QStringLiteral("Abend"), {{Two, QStringLiteral("Faq"), 2}}));
        }
        {
            // A log of a newer Karomat is only read.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 999")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        PracticeLog log;
        QVERIFY(log.open(path));
        QVERIFY(log.readOnly());
        FakeDialogs dialogs;
        TrainingSeams seams;
        seams.log = &log;
        seams.dialogs = &dialogs;
        TrainingWindow w(seams);
        QVERIFY(!w.logNote->isHidden());
        QVERIFY(!w.logNote->text().isEmpty());
        QCOMPARE(w.seriesList->count(), 1);
        for (QPushButton *button : {w.newButton, w.renameButton, w.addButton, w.deleteButton, w.startButton})
            QVERIFY(!button->isEnabled());
        w.startSeries();
        QCOMPARE(w.page(), TrainingWindow::Page::Overview);
        QCOMPARE(dialogs.plains.size(), 1);
    }

    void beside_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1920, 1080);
        QTest::addRow("room at the right") << QRect(100, 50, 860, 630) << QRect(960, 50, 680, 640);
        QTest::addRow("room only at the left") << QRect(1000, 50, 860, 630) << QRect(320, 50, 680, 640);
        QTest::addRow("no room: the screen's right edge") << QRect(500, 50, 860, 630) << QRect(1240, 50, 680, 640);
        QTest::addRow("kept on the screen below") << QRect(100, 600, 860, 630) << QRect(960, 440, 680, 640);
    }
    void beside()
    {
        QFETCH(QRect, main);
        QFETCH(QRect, expected);
        QCOMPARE(besideMainWindow(main, QSize(680, 640), QRect(0, 0, 1920, 1080)), expected);
    }
    // ---- five-pins points

    // The chosen series' counting is chosen on the overview, one committed change, and the
    // figures follow it.
    void countingIsChosenOnTheOverview()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Kegel"), 2);
        QCOMPARE(b.w().countingBox->currentText(), QStringLiteral("Treffer"));
        QVERIFY(b.w().countingBox->isEnabled());
        b.w().countingBox->setFocus();
        QTest::keyClick(b.w().countingBox, Qt::Key_Down);
        QCOMPARE(b.log.seriesById(b.w().chosenSeries())->counting, Counting::FivePinsItalian);
        QCOMPARE(b.w().designTable->horizontalHeaderItem(2)->text(), QStringLiteral("Punkte"));
        QTest::keyClick(b.w().countingBox, Qt::Key_Down);
        QCOMPARE(b.log.seriesById(b.w().chosenSeries())->counting, Counting::FivePinsGerman);
        b.w().setCounting(Counting::Makes);
        QCOMPARE(b.log.seriesById(b.w().chosenSeries())->counting, Counting::Makes);
        QCOMPARE(b.w().countingBox->currentText(), QStringLiteral("Treffer"));
        QCOMPARE(b.w().designTable->horizontalHeaderItem(2)->text(), QStringLiteral("Treffer"));
        // Chosen, Return starts the series as from the list.
        QTest::keyClick(b.w().countingBox, Qt::Key_Down);
        QTest::keyClick(b.w().countingBox, Qt::Key_Return);
        QCOMPARE(b.w().page(), TrainingWindow::Page::Playing);
        QVERIFY(b.w().pinEntry->isVisible());
        QCOMPARE(b.dialogs.plains, QStringList());
    }

    // Keys 1-5 and R set the pins and the red ball, the points show as they are set, Space or +
    // counts them, - counts nothing, Backspace takes back as in any series.
    void pointsEnteredWithKeys_data()
    {
        QTest::addColumn<int>("counting");
        QTest::addColumn<QString>("keys"); // 1-5, R, ' ' Space, '+', '-', '<' Backspace
        QTest::addColumn<QString>("live");  // the points line before the last key
        QTest::addColumn<QStringList>("log"); // "pins:points/opponent's"
        QTest::addColumn<QString>("last");
        const int it = int(Counting::FivePinsItalian), de = int(Counting::FivePinsGerman);
        QTest::addRow("pins and red with Space") << it << "13R " << "Dieser Versuch: Pin 1 und 3, Rot: 9 Punkte"
                                                 << QStringList{"x-x--x:9/0"} << "Letzter Versuch: Pin 1 und 3, Rot: 9 Punkte";
        QTest::addRow("the centre pin alone with +") << it << "1+" << "Dieser Versuch: Pin 1 allein: 10 Punkte"
                                                     << QStringList{"x-----:10/0"} << "Letzter Versuch: Pin 1 allein: 10 Punkte";
        QTest::addRow("a pin pressed twice fell by one's own ball") << it << "22 " << "Dieser Versuch: eigener Ball: Pin 2 – Fehler: 2 Punkte für den Gegner"
                                                                    << QStringList{"-e----:0/2"}
                                                                    << "Letzter Versuch: eigener Ball: Pin 2 – Fehler: 2 Punkte für den Gegner";
        QTest::addRow("three times stands again") << it << "222RR " << "Dieser Versuch: Rot mit eigenem Ball: 4 Punkte"
                                                  << QStringList{"-----e:4/0"} << "Letzter Versuch: Rot mit eigenem Ball: 4 Punkte";
        QTest::addRow("- counts nothing, whatever was set") << it << "1-" << "Dieser Versuch: Pin 1 allein: 10 Punkte"
                                                            << QStringList{"------:0/0"} << "Letzter Versuch: nichts gefallen: 0 Punkte";
        QTest::addRow("two attempts, the entry cleared between") << it << "2 5R " << "Dieser Versuch: Pin 5, Rot: 5 Punkte"
                                                                 << QStringList{"-x----:2/0", "----xx:5/0"}
                                                                 << "Letzter Versuch: Pin 5, Rot: 5 Punkte";
        QTest::addRow("Backspace takes the attempt back") << it << "2 <" << "Dieser Versuch: nichts gefallen: 0 Punkte"
                                                          << QStringList{} << "Zurückgenommen: Ecke, Versuch 1 (Pin 2: 2 Punkte)";
        QTest::addRow("the german table") << de << "2345 " << "Dieser Versuch: Pin 2, 3, 4 und 5: 20 Punkte"
                                          << QStringList{"-xxxx-:20/0"} << "Letzter Versuch: Pin 2, 3, 4 und 5: 20 Punkte";
    }
    void pointsEnteredWithKeys()
    {
        QFETCH(int, counting);
        QFETCH(QString, keys);
        QFETCH(QString, live);
        QFETCH(QStringList, log);
        QFETCH(QString, last);
        Bench b;
        b.makeSeries(QStringLiteral("Kegel"), 3);
        b.w().setCounting(Counting(counting));
        b.keys(QStringLiteral("r"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Playing);
        QVERIFY(b.w().pinEntry->isVisible());
        QCOMPARE(QApplication::focusWidget(), b.w().pinEntry);
        for (int i = 0; i < keys.size(); ++i) {
            if (i == keys.size() - 1)
                QCOMPARE(b.w().pointsLabel->text(), live);
            const QChar c = keys[i];
            QWidget *to = b.focused();
            if (c == QLatin1Char('R'))
                QTest::keyClick(to, Qt::Key_R);
            else if (c.isDigit())
                QTest::keyClick(to, Qt::Key(Qt::Key_0 + c.digitValue()));
            else
                b.keys(QString(c));
        }
        QStringList logged;
        for (const Attempt &a : b.log.sessionAttempts(b.w().sessionId()))
            logged << QStringLiteral("%1:%2/%3").arg(a.shot ? shotCode(*a.shot) : QStringLiteral("?")).arg(a.points.value_or(-1)).arg(a.opponentPoints);
        QCOMPARE(logged, log);
        QCOMPARE(b.w().lastLabel->text(), last);
        QVERIFY(b.w().arrivalBox->text().isEmpty()); // the digits went to the pins
        QCOMPARE(b.dialogs.plains, QStringList());
    }

    // The pins and the red ball are clicked on the picture; an arrival is typed after a click
    // into its box, where the digits are the arrival's.
    void pointsEnteredWithClicks()
    {
        Bench b;
        b.makeSeries(QStringLiteral("Kegel"), 3);
        b.w().setCounting(Counting::FivePinsItalian);
        b.keys(QStringLiteral("r"));
        PinEntry *pins = b.w().pinEntry;
        const PinLayout layout = pinLayout(QRectF(pins->rect()).adjusted(4, 4, -4, -4));
        const auto click = [&](int index) { QTest::mouseClick(pins, Qt::LeftButton, {}, layout.centres[index].toPoint()); };
        click(0);           // pin 1
        click(3);           // pin 4
        click(3);           // pin 4 again: by one's own ball
        click(PinCount);    // the red ball
        QTest::mouseClick(pins, Qt::LeftButton, {}, QPoint(2, 2)); // beside every piece
        QCOMPARE(shotCode(pins->shot()), QStringLiteral("x--e-x"));
        QCOMPARE(b.w().pointsLabel->text(),
                 QStringLiteral("Dieser Versuch: Pin 1, Rot, eigener Ball: Pin 4 – Fehler: 9 Punkte für den Gegner"));
        click(3);
        QTest::mouseClick(b.w().arrivalBox, Qt::LeftButton);
        b.keys(QStringLiteral("12,5 "));
        const QList<Attempt> played = b.log.sessionAttempts(b.w().sessionId());
        QCOMPARE(played.size(), 1);
        QCOMPARE(played[0].shot, shotOfCode(QStringLiteral("x----x")));
        QCOMPARE(played[0].points, std::optional<int>(13));
        QCOMPARE(played[0].arrival, std::optional<double>(12.5));
        QVERIFY(played[0].made);
        QCOMPARE(QApplication::focusWidget(), pins); // back to the pins for the next attempt
        QVERIFY(pins->shot().nothing());
    }

    // A points series played to its end: the summary in points, the overview in points per
    // attempt; a makes series shows no pins and its digits stay the arrival's.
    void pointsSeriesToTheSummary()
    {
        Bench b;
        b.listed.names = {QStringLiteral("Ecke")};
        b.makeSeries(QStringLiteral("Kegel"), 2);
        b.w().setCounting(Counting::FivePinsItalian);
        b.keys(QStringLiteral("r"));
        QTest::keyClick(b.focused(), Qt::Key_1);
        b.keys(QStringLiteral(" -"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        QVERIFY(shown(b.w().summaryLabel).contains(QStringLiteral("Reihe: 10 Punkte in 2 Versuchen · 5,0 Punkte je Versuch")));
        b.keys(QStringLiteral("r"));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Overview);
        QVERIFY(shown(b.w().seriesFigures).startsWith(QStringLiteral("Kegel: 2 Versuche, 10 Punkte, 5,0 Punkte je Versuch")));
        QCOMPARE(b.w().designTable->item(0, 2)->text(), QStringLiteral("10"));
        QCOMPARE(b.w().designTable->item(0, 3)->text(), QStringLiteral("5,0"));
        QCOMPARE(b.w().designTable->item(0, 6)->text(), QStringLiteral("10 Punkte in 2 Versuchen am 10.03.2026"));

        b.w().setCounting(Counting::Makes);
        b.keys(QStringLiteral("r"));
        QVERIFY(!b.w().pinEntry->isVisible());
        QCOMPARE(QApplication::focusWidget(), b.w().arrivalBox);
        b.keys(QStringLiteral("1R+"));
        QCOMPARE(b.log.sessionAttempts(b.w().sessionId()).value(0).arrival, std::optional<double>(1));
        QCOMPARE(b.log.sessionAttempts(b.w().sessionId()).value(0).points, std::nullopt);
    }

    // ---- tables

    // The table chosen is kept as the current one and told to the main window; a session is
    // played on it.
    void aSessionIsPlayedOnTheChosenTable()
    {
        Bench b;
        b.tables = TableSettings{{{DefaultTableName, 0}, {QStringLiteral("Heimtisch"), 2.5}}, 0};
        b.w().reloadTables();
        QCOMPARE(b.w().tableCombo->count(), 2);
        QCOMPARE(b.w().tableCombo->currentText(), DefaultTableName);
        QCOMPARE(QApplication::focusWidget(), b.w().seriesList);
        QCOMPARE(shown(b.w().tableFigures), QStringLiteral("Korrektur 0,0 · gelernt: Noch keine Stöße mit Ankunft auf diesem Tisch."));
        QSignalSpy told(&b.w(), &TrainingWindow::tableCorrectionChanged);
        b.w().chooseTable(1);
        QCOMPARE(b.tables.current, 1);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toDouble(), 2.5);
        QVERIFY(shown(b.w().tableFigures).startsWith(QStringLiteral("Korrektur +2,5")));
        b.makeSeries(QStringLiteral("Abend"), 1);
        b.keys(QStringLiteral("r12+"));
        QCOMPARE(b.log.tableArrivals(QStringLiteral("Heimtisch")).size(), 1);
        QVERIFY(b.log.tableArrivals(DefaultTableName).isEmpty());
    }

    void tablesMadeRenamedDeleted()
    {
        Bench b;
        b.tables = TableSettings{{{DefaultTableName, 1}, {QStringLiteral("Heimtisch"), 2.5}}, 1};
        b.w().reloadTables();
        QSignalSpy told(&b.w(), &TrainingWindow::tableCorrectionChanged);
        // A taken name is said, and nothing kept.
        b.names.push_back(QStringLiteral(" tisch 1 "));
        b.w().newTable();
        QCOMPARE(b.dialogs.notices, QStringList{QStringLiteral("Einen Tisch „Tisch 1“ gibt es schon.")});
        QCOMPARE(b.tables.tables.size(), 2);
        // A new table starts without correction and is played on from now.
        b.names.push_back(QStringLiteral("Keller"));
        b.w().newTable();
        QCOMPARE(b.tables.tables.constLast(), (TableEntry{QStringLiteral("Keller"), 0}));
        QCOMPARE(b.tables.current, 2);
        QCOMPARE(b.w().tableCombo->currentText(), QStringLiteral("Keller"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toDouble(), 0.0);
        // Cancelled: nothing.
        b.w().newTable();
        QCOMPARE(b.tables.tables.size(), 3);

        // Shots played on a renamed table count for its new name.
        b.makeSeries(QStringLiteral("Abend"), 1);
        b.keys(QStringLiteral("r12+r"));
        b.names.push_back(QStringLiteral("Garage"));
        b.w().renameTable();
        QCOMPARE(b.tables.currentName(), QStringLiteral("Garage"));
        QCOMPARE(b.log.tableArrivals(QStringLiteral("Garage")).size(), 1);
        QVERIFY(b.log.tableArrivals(QStringLiteral("Keller")).isEmpty());

        // Deleting asks; No keeps it.
        b.w().deleteTable();
        QCOMPARE(b.dialogs.questions.size(), 1);
        QVERIFY(b.dialogs.questions.constLast().startsWith(QStringLiteral("Wollen Sie den Tisch „Garage“ wirklich löschen?")));
        QCOMPARE(b.tables.tables.size(), 3);
        b.dialogs.answers = {true};
        b.w().deleteTable();
        QCOMPARE(b.tables.tables.size(), 2);
        QCOMPARE(b.tables.current, 0);
        QCOMPARE(told.constLast().at(0).toDouble(), 1.0);
        b.dialogs.answers = {true};
        b.w().deleteTable();
        QCOMPARE(b.tables.tables, (QList<TableEntry>{{QStringLiteral("Heimtisch"), 2.5}}));
        // The last one stays.
        b.w().deleteTable();
        QCOMPARE(b.tables.tables.size(), 1);
        QCOMPARE(b.dialogs.notices.constLast(),
                 QStringLiteral("Ein Tisch muss bleiben: seine Korrektur gilt für die Werte im Hauptfenster."));
    }

    void settingsThatCannotBeKeptAreSaid()
    {
        Bench b;
        b.tables = TableSettings{{{DefaultTableName, 0}, {QStringLiteral("Heimtisch"), 2.5}}, 0};
        b.w().reloadTables();
        b.storeRefusal = QStringLiteral("13 Keine Berechtigung");
        QSignalSpy told(&b.w(), &TrainingWindow::tableCorrectionChanged);
        b.w().chooseTable(1);
        QCOMPARE(b.dialogs.notices.size(), 1);
        QVERIFY(b.dialogs.notices[0].startsWith(QStringLiteral("Die Wahl des Tischs gilt nur, bis Karomat beendet wird")));
        QVERIFY(b.dialogs.notices[0].endsWith(QStringLiteral("13 Keine Berechtigung")));
        // It holds for this run all the same.
        QCOMPARE(b.w().tables().current, 1);
        QCOMPARE(told.size(), 1);
    }

    // A series of the worked example (S 50 − A 30 = 20) played with arrivals typed: after the
    // summary the learned correction is offered when it differs by a tenth of a diamond or more.
    void theLearnedCorrectionIsOffered_data()
    {
        QTest::addColumn<QStringList>("arrivals");
        QTest::addColumn<double>("current");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<double>("kept");
        QTest::addColumn<QString>("figures");
        const QStringList long3{"23", "23,5", "22,5", "23", "23"};
        const QString asked = QStringLiteral("Auf „Tisch 1“ kommen die Bälle anders an, als das Diamantsystem sagt: gelernt "
                                             "+3,0 aus 5 Stößen (Streuung ±0,0), eingestellt %1.\r\n\r\nDie gelernte "
                                             "Korrektur +3,0 für „Tisch 1“ übernehmen?");
        QTest::newRow("plays 3 long, taken") << long3 << 0.0 << true << asked.arg(QStringLiteral("0,0")) << 3.0
                                             << QStringLiteral("Korrektur +3,0 · gelernt: +3,0 aus 5 Stößen (Streuung ±0,0)");
        QTest::newRow("plays 3 long, declined") << long3 << -1.0 << false << asked.arg(QStringLiteral("−1,0")) << -1.0
                                                << QStringLiteral("Korrektur −1,0 · gelernt: +3,0 aus 5 Stößen (Streuung ±0,0)");
        QTest::newRow("set already") << long3 << 3.0 << true << QString() << 3.0
                                     << QStringLiteral("Korrektur +3,0 · gelernt: +3,0 aus 5 Stößen (Streuung ±0,0)");
        QTest::newRow("scatter around the system") << QStringList{"18", "21", "20", "22", "19"} << 0.0 << true << QString() << 0.0
                                                   << QStringLiteral("Korrektur 0,0 · gelernt: 0,0 aus 5 Stößen (Streuung ±1,0)");
        QTest::newRow("too few arrivals") << QStringList{"23", "23", "", "23", ""} << 0.0 << true << QString() << 0.0
                                          << QStringLiteral("Korrektur 0,0 · gelernt: Zu wenige Stöße mit Ankunft: 3 von mindestens 5.");
    }
    void theLearnedCorrectionIsOffered()
    {
        QFETCH(QStringList, arrivals);
        QFETCH(double, current);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(double, kept);
        QFETCH(QString, figures);
        Bench b;
        const QString three = QStringLiteral("drei Banden");
        PiecePlaces pieces = geometry::homePlaces();
        pieces[0] = QPointF(242, 471.5);
        b.realRecords.insert(QStringLiteral("Ecke"),
                             buildDesignRecord(pieces, Worked, 4, QLocale(QLocale::German, QLocale::Germany)) + QStringLiteral("(Ecke)"));
        b.listed = ListedDesigns{three, {QStringLiteral("Ecke")}, QString()};
        b.tables.tables[0].correction = current;
        b.w().reloadTables();
        QSignalSpy told(&b.w(), &TrainingWindow::tableCorrectionChanged);
        b.makeSeries(QStringLiteral("Ecke"), int(arrivals.size()));
        b.dialogs.answers = {answer};
        b.keys(QStringLiteral("r"));
        for (const QString &arrival : arrivals)
            b.keys(arrival + QLatin1Char('+'));
        QCOMPARE(b.w().page(), TrainingWindow::Page::Summary);
        QCOMPARE(b.dialogs.questions, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(b.tables.currentCorrection(), kept);
        QCOMPARE(told.size(), kept != current ? 1 : 0);
        b.keys(QStringLiteral("r"));
        QCOMPARE(shown(b.w().tableFigures), figures);
        // Declined, it can still be taken with the button.
        QCOMPARE(b.w().takeButton->isEnabled(), !answer && !question.isEmpty());
        if (b.w().takeButton->isEnabled()) {
            QTest::mouseClick(b.w().takeButton, Qt::LeftButton);
            QCOMPARE(b.tables.currentCorrection(), 3.0);
            QCOMPARE(told.constLast().at(0).toDouble(), 3.0);
        }
    }

    // Each table shows what was learned on it: switching tables shows the other one's fit.
    void eachTableShowsItsOwnLearnedCorrection()
    {
        Bench b;
        PiecePlaces pieces = geometry::homePlaces();
        pieces[0] = QPointF(242, 471.5);
        b.realRecords.insert(QStringLiteral("Ecke"),
                             buildDesignRecord(pieces, Worked, 4, QLocale(QLocale::German, QLocale::Germany)) + QStringLiteral("(Ecke)"));
        b.listed = ListedDesigns{QStringLiteral("drei Banden"), {QStringLiteral("Ecke")}, QString()};
        b.tables = TableSettings{{{DefaultTableName, 0}, {QStringLiteral("Heimtisch"), 0}}, 0};
        b.w().reloadTables();
        b.makeSeries(QStringLiteral("Ecke"), 5);
        b.dialogs.answers = {false};
        b.keys(QStringLiteral("r23+23+23+23+23+r"));
        const QString learned = QStringLiteral("+3,0 aus 5 Stößen (Streuung ±0,0)");
        const QString none = QStringLiteral("Noch keine Stöße mit Ankunft auf diesem Tisch.");
        QVERIFY(shown(b.w().tableFigures).endsWith(learned));
        b.w().chooseTable(1);
        QVERIFY2(shown(b.w().tableFigures).endsWith(none), qPrintable(shown(b.w().tableFigures)));
        b.w().chooseTable(0);
        QVERIFY(shown(b.w().tableFigures).endsWith(learned));
    }

    // A design of another shape now, or no longer stored, teaches nothing.
    void otherShapesAndDesignsOutsideTheSystemTeachNothing()
    {
        Bench b;
        PiecePlaces pieces = geometry::homePlaces();
        pieces[0] = QPointF(242, 471.5);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QString three = QStringLiteral("drei Banden");
        b.realRecords.insert(QStringLiteral("Ecke"), buildDesignRecord(pieces, Worked, 4, german) + QStringLiteral("(Ecke)"));
        b.listed = ListedDesigns{three, {QStringLiteral("Ecke")}, QString()};
        b.makeSeries(QStringLiteral("Ecke"), 5);
        b.keys(QStringLiteral("r23+23+23+23+23+r"));
        QVERIFY(shown(b.w().tableFigures).endsWith(QStringLiteral("+3,0 aus 5 Stößen (Streuung ±0,0)")));
        // The design's last cushion moved since: another shape.
        b.realRecords.insert(QStringLiteral("Ecke"),
                             buildDesignRecord(pieces, path({{250, 480}, {41, 232}, {202, 24}, {303, 154}, {41, 500}}), 4, german)
                                 + QStringLiteral("(Ecke)"));
        b.w().reloadTables();
        QVERIFY(shown(b.w().tableFigures).endsWith(QStringLiteral("Noch keine Stöße mit Ankunft auf diesem Tisch.")));
        // The shape played back in the design file: its shots count again.
        b.realRecords.insert(QStringLiteral("Ecke"), buildDesignRecord(pieces, Worked, 4, german) + QStringLiteral("(Ecke)"));
        b.w().reloadTables();
        QVERIFY(shown(b.w().tableFigures).endsWith(QStringLiteral("+3,0 aus 5 Stößen (Streuung ±0,0)")));
        b.realRecords.remove(QStringLiteral("Ecke"));
        b.stored.removeAll(QStringLiteral("Ecke"));
        b.w().reloadTables();
        QVERIFY(shown(b.w().tableFigures).endsWith(QStringLiteral("Noch keine Stöße mit Ankunft auf diesem Tisch.")));
    }
};

QTEST_MAIN(TestTrainingWindow)
#include "tst_trainingwindow.moc"
