#pragma once
// The training window ("Training – Karomat"): the series of the practice log and, for the chosen
// one, its designs with their figures; a series made, renamed, changed and deleted; and a series
// played at the table with the keys, each attempt committed to the log when its key is pressed.
// It knows the main window only through the seams it is given: what the main window lists, and
// showing a design on the table as a double-click on the list does.
#include "training/chartview.h"
#include "training/practicelog.h"
#include "training/session.h"
#include "training/tablefit.h"
#include "store/tablesettings.h"

#include <QDateTime>
#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace karomat {

class Dialogs;
class PinEntry;

// The designs the main window lists: their cushion count, the names in the list's order, and the
// one selected there ("" for none).
struct ListedDesigns {
    QString section;
    QStringList names;
    QString selected;
};

// Where a new series' designs come from.
enum class DesignChoice { All, Selected };

// The questions the window asks with Qt's standard dialogs; tests answer them.
struct TrainingQuestions {
    // The name of a series; nullopt when cancelled.
    std::function<std::optional<QString>(const QString &title, const QString &label, const QString &suggested)> text;
    // Attempts per design, MinAttempts .. MaxAttempts; nullopt when cancelled.
    std::function<std::optional<int>(const QString &title, int suggested)> attempts;
    // All listed designs or only the selected one; nullopt when cancelled.
    std::function<std::optional<DesignChoice>(const QString &text, const QString &all, const QString &selected)> which;
};
TrainingQuestions standardQuestions(QWidget *parent);

struct TrainingSeams {
    PracticeLog *log = nullptr; // open; the window does not own it
    Dialogs *dialogs = nullptr; // messages; the window's own message boxes when null
    std::function<ListedDesigns()> listedDesigns;
    // Shows the design on the table as a double-click on the main window's list does; false
    // when the design file does not hold it.
    std::function<bool(const QString &section, const QString &name)> showDesign;
    // The records the design file holds for the designs, one each, "" where it holds none: a
    // fingerprint goes with each attempt, and tells a changed shape from the one practised.
    // Asked for all of a series at once: a club's file is read once, not once a design.
    std::function<QStringList(const QList<SeriesItem> &designs)> storedRecords;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    TrainingQuestions questions; // unset ones ask with Qt's standard dialogs
    // Where Ctrl+E saves the progress chart, suggested the file name; "" when cancelled. Unset:
    // Qt's standard file dialog.
    std::function<QString(const QString &suggested)> chartPath;
    // Prints the series (sheets with tally grids and its progress page), asking for the printer;
    // Ctrl+P does nothing without it.
    std::function<void(qint64 seriesId)> print;
    // The tables the player plays on, as the settings file keeps them, and keeping them ("" when
    // kept, else why not, German). Unset: kept in memory while the window lives.
    std::function<TableSettings()> tables;
    std::function<QString(const TableSettings &)> storeTables;
    QLocale locale = QLocale::system(); // of the design file's numbers
};

// Where the window goes beside the main window: to its right when there is room on the screen,
// else to its left, else at the screen's right edge (over the main window's controls, clear of
// the table at its left).
QRect besideMainWindow(const QRect &mainFrame, const QSize &frameSize, const QRect &screen);

class TrainingWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrainingWindow(TrainingSeams seams, QWidget *parent = nullptr);
    ~TrainingWindow() override;

    enum class Page { Overview, Playing, Summary };
    Page page() const;

    // ---- controls, under names the tests use
    QListWidget *seriesList = nullptr;
    QTableWidget *designTable = nullptr;
    QLabel *seriesFigures = nullptr;   // the chosen series' figures, one line
    QLabel *logNote = nullptr;         // why the log is read-only; hidden otherwise
    QLabel *statusLabel = nullptr;     // "Design 2 von 8 · Faq · Versuch 3 von 10"
    QLabel *makesLabel = nullptr;      // the makes so far
    QLabel *lastLabel = nullptr;       // the last attempt, or why a key counted nothing
    QLineEdit *arrivalBox = nullptr;   // the arrival typed before the key
    QLabel *summaryLabel = nullptr;
    QPushButton *newButton = nullptr, *renameButton = nullptr, *addButton = nullptr, *removeButton = nullptr,
                *upButton = nullptr, *downButton = nullptr, *deleteButton = nullptr, *startButton = nullptr;

    // ---- what the window does, each also on a key
    void reload(); // series and figures afresh from the log
    qint64 chosenSeries() const; // 0 for none
    void chooseSeries(qint64 id);
    void newSeries();          // Ctrl+N
    void renameSeries();       // F2
    void addDesigns();         // Ins
    void removeDesign();       // Del in the design table
    void moveDesign(int step); // Ctrl+Up, Ctrl+Down
    void deleteSeries();       // Del in the series list
    void startSeries();        // Return
    void recordAttempt(bool made); // Space or +, -
    void takeBack();           // Backspace
    void endEarly();           // Esc
    void leaveSummary();       // Return or Esc after the summary
    void printSeries();        // Ctrl+P: the chosen series for the table

    // ---- five-pins points: how the chosen series counts, and the pins of the attempt entered
    QComboBox *countingBox = nullptr; // "Zählt:" on the overview
    PinEntry *pinEntry = nullptr;     // the pin picture on the playing page, for a points series
    QLabel *pointsLabel = nullptr;    // what the pins entered give, live
    void setCounting(Counting counting); // for the chosen series, one committed change
    void cyclePin(int number);           // 1 .. 5, as the key does
    void cycleRed();                     // R

    const Session *session() const { return m_session.get(); }
    qint64 sessionId() const { return m_sessionId; } // the log's session being played or summed up; 0 for none

    // ---- tables: a session is played on the chosen table, whose correction the main window's
    // readout uses; the correction its shots suggest is shown and offered
    QComboBox *tableCombo = nullptr;
    QToolButton *tablesButton = nullptr; // its menu: new, rename, delete
    QLabel *tableFigures = nullptr;      // the table's correction and the learned one
    QPushButton *takeButton = nullptr;   // "Übernehmen"
    void reloadTables();     // afresh from the settings (after Ctrl+F6 in the main window)
    void chooseTable(int index);
    void newTable();
    void renameTable();
    void deleteTable();
    void takeFit();          // the learned correction becomes the table's
    const TableSettings &tables() const { return m_tables; }
    const TableFit &tableFit() const { return m_fit; }

signals:
    // The current table or its correction changed: the readout is to use correction now.
    void tableCorrectionChanged(double correction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildOverview(QWidget *page);
    void buildPlaying(QWidget *page);
    void buildSummary(QWidget *page);
    void showSeriesFigures();
    void updateButtons();
    void showPlaying();
    void showSummary();
    void showCurrentDesign();
    void closeSession();
    bool playKey(QKeyEvent *event);
    Dialogs &dialogs();
    // The designs the main window lists, all or only the selected one as the player answers;
    // nothing when it lists none (said, with what would have been done) or the player cancels.
    std::optional<QStringList> chooseListed(const QString &what, QString *section);
    std::optional<int> askAttempts(int suggested);
    static QList<SeriesItem> itemsOf(const QString &section, const QStringList &names, int attempts);
    std::optional<Series> currentSeries() const;
    bool changeItems(const Series &series, const QList<SeriesItem> &items, int selectRow);
    int designRow() const;
    void refused(const QString &what);
    QStringList recordsOf(const QList<SeriesItem> &designs) const;

    TrainingSeams m_seams;
    std::unique_ptr<Dialogs> m_ownDialogs;
    QStackedWidget *m_pages = nullptr;
    std::unique_ptr<Session> m_session;
    std::optional<Series> m_played; // the series as it was started
    qint64 m_sessionId = 0;
    int m_shownItem = -1; // the design the table shows for the session
    QString m_fingerprint; // of that design's stored record

public:
    // ---- the progress chart, in the tab "Verlauf" beside the design table: the chosen series',
    // or the chosen design's once the design table has been turned to (until the series list is)
    QTabWidget *bottomTabs = nullptr;
    ChartView *chartView = nullptr;
    bool chartOfDesign() const { return m_chartOfDesign; }
    // Afresh from the log: at once while the tab is shown, else when it is (the overview is
    // redone after every change; the chart is looked at now and then).
    void showChart();
    void saveChart(); // Ctrl+E: as a PNG where the player says

private:
    void buildChart();
    void readChart();
    bool m_chartOfDesign = false;
    bool m_chartStale = true;
    QWidget *m_pinRow = nullptr;     // the pin picture and its points, shown for a points series
    QLabel *m_playKeys = nullptr;    // the keys of the playing page
    void showShot();
    bool countsPoints() const;
    void buildTables(QWidget *page, QVBoxLayout *layout);
    void showTables(bool refit); // refit: the learned correction counted afresh from the log
    bool keepTables(const TableSettings &tables, const QString &what);
    void offerFit();
    TableSettings m_tables;
    TableFit m_fit;         // of the current table
    QString m_playedTable;  // the table the session is played on
};

} // namespace karomat
