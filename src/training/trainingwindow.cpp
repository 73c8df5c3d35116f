#include "training/trainingwindow.h"

#include "base/dialogs.h"
#include "store/outputfile.h"
#include "store/safefile.h"
#include "training/pinentry.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTabWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

namespace karomat {

namespace {

const QString Dot = QStringLiteral(" · ");

// The figures a player looks at first come first; the window is narrower than all of them.
enum Column { ColName, ColAttempts, ColMakes, ColRate, Col7, Col30, ColBest, ColRun, ColAge, ColNote, ColSection, ColPerSession, ColumnCount };

QFont sized(const QFont &base, int points, bool bold = false)
{
    QFont f = base;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// "44,4 % (9)": the rate and the attempts it is pooled over; "4,2 (9)" the points per attempt.
QString periodText(const Tally &t, Counting counting = Counting::Makes)
{
    return t.attempts == 0 ? QStringLiteral("–") : QStringLiteral("%1 (%2)").arg(shortFigureText(t, counting)).arg(t.attempts);
}

QString bestText(const std::optional<SessionTally> &best, Counting counting = Counting::Makes)
{
    if (!best || best->tally.attempts == 0)
        return QStringLiteral("–");
    QString text = countsPoints(counting)
                       ? pointsWord(best->tally.points)
                             + (best->tally.attempts == 1 ? QStringLiteral(" in 1 Versuch")
                                                          : QStringLiteral(" in %1 Versuchen").arg(best->tally.attempts))
                       : QStringLiteral("%1 von %2").arg(best->tally.makes).arg(best->tally.attempts);
    if (best->started.isValid())
        text += QStringLiteral(" am ") + best->started.date().toString(QStringLiteral("dd.MM.yyyy"));
    return text;
}

QString seriesEntry(const Series &s)
{
    return QStringLiteral("%1 (%2 %3, %4 Versuche)")
        .arg(s.name)
        .arg(s.items.size())
        .arg(s.items.size() == 1 ? QStringLiteral("Design") : QStringLiteral("Designs"))
        .arg(s.totalAttempts());
}

// Long lines break only between the parts " · " joins, never inside "Versuch 3 von 10".
QString keptTogether(const QString &text)
{
    QStringList parts = text.split(Dot);
    for (QString &part : parts)
        part.replace(QLatin1Char(' '), QChar(0xA0));
    return parts.join(Dot);
}

// "50 %" never breaks before its sign.
QString percentKept(QString text) { return text.replace(QStringLiteral(" %"), QStringLiteral("\u00A0%")); }

bool plainKey(const QKeyEvent *e, Qt::Key key)
{
    return e->key() == key && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

TrainingQuestions standardQuestions(QWidget *parent)
{
    TrainingQuestions q;
    q.text = [parent](const QString &title, const QString &label, const QString &suggested) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, suggested, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    q.attempts = [parent](const QString &title, int suggested) -> std::optional<int> {
        bool ok = false;
        const int n = QInputDialog::getInt(parent, title,
                                           QStringLiteral("Versuche je Design (%1 bis %2):").arg(MinAttempts).arg(MaxAttempts),
                                           suggested, MinAttempts, MaxAttempts, 1, &ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    q.which = [parent](const QString &text, const QString &all, const QString &selected) -> std::optional<DesignChoice> {
        QMessageBox box(QMessageBox::Question, ApplicationTitle, text, QMessageBox::Cancel, parent);
        box.setTextFormat(Qt::PlainText);
        QPushButton *allButton = box.addButton(all, QMessageBox::AcceptRole);
        QPushButton *oneButton = box.addButton(selected, QMessageBox::AcceptRole);
        box.setDefaultButton(allButton);
        box.exec();
        if (box.clickedButton() == allButton)
            return DesignChoice::All;
        if (box.clickedButton() == oneButton)
            return DesignChoice::Selected;
        return std::nullopt;
    };
    return q;
}

QRect besideMainWindow(const QRect &mainFrame, const QSize &frameSize, const QRect &screen)
{
    const QSize size = frameSize.boundedTo(screen.size());
    const int top = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - size.height());
    QRect r(QPoint(mainFrame.right() + 1, top), size);
    if (screen.contains(r))
        return r;
    r.moveRight(mainFrame.left() - 1);
    if (screen.contains(r))
        return r;
    r.moveRight(screen.right());
    return r;
}

TrainingWindow::TrainingWindow(TrainingSeams seams, QWidget *parent) : QWidget(parent, Qt::Window), m_seams(std::move(seams))
{
    const TrainingQuestions standard = standardQuestions(this);
    if (!m_seams.questions.text)
        m_seams.questions.text = standard.text;
    if (!m_seams.questions.attempts)
        m_seams.questions.attempts = standard.attempts;
    if (!m_seams.questions.which)
        m_seams.questions.which = standard.which;
    if (!m_seams.dialogs)
        m_ownDialogs = std::make_unique<QtDialogs>(this);
    if (!m_seams.tables || !m_seams.storeTables) {
        auto kept = std::make_shared<TableSettings>(readTableSettings(QByteArray()));
        m_seams.tables = [kept] { return *kept; };
        m_seams.storeTables = [kept](const TableSettings &t) {
            *kept = t;
            return QString();
        };
    }

    setWindowTitle(QStringLiteral("Training – Karomat"));
    setObjectName(QStringLiteral("training"));
    // Read from a step or two away from the laptop: larger than the main window's 8 points.
    setFont(sized(font(), 11));
    setFocusPolicy(Qt::StrongFocus);
    resize(700, 600);

    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);
    for (int i = 0; i < 3; ++i)
        m_pages->addWidget(new QWidget(m_pages));
    buildOverview(m_pages->widget(int(Page::Overview)));
    buildPlaying(m_pages->widget(int(Page::Playing)));
    buildSummary(m_pages->widget(int(Page::Summary)));
    buildChart();

    const auto shortcut = [this](const QKeySequence &keys, void (TrainingWindow::*action)()) {
        auto *s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, [this, action] {
            if (page() == Page::Overview)
                (this->*action)();
        });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &TrainingWindow::newSeries);
    shortcut(QKeySequence(Qt::Key_F2), &TrainingWindow::renameSeries);
    shortcut(QKeySequence(Qt::Key_Insert), &TrainingWindow::addDesigns);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), &TrainingWindow::deleteSeries);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &TrainingWindow::printSeries);
    reload();
    // The arrow keys choose a series when the window opens, not the table above the list.
    seriesList->setFocus();
}

TrainingWindow::~TrainingWindow()
{
    closeSession();
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
}

Dialogs &TrainingWindow::dialogs() { return m_seams.dialogs ? *m_seams.dialogs : *m_ownDialogs; }

TrainingWindow::Page TrainingWindow::page() const { return Page(m_pages->currentIndex()); }

// ---- building

void TrainingWindow::buildOverview(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    logNote = new QLabel(page);
    logNote->setWordWrap(true);
    logNote->setStyleSheet(QStringLiteral("color: #a00000;"));
    logNote->hide();
    layout->addWidget(logNote);
    buildTables(page, layout);

    auto *split = new QSplitter(Qt::Vertical, page);
    layout->addWidget(split, 1);
    auto *top = new QWidget(split);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("<b>Trainingsreihen</b>"), top));
    seriesList = new QListWidget(top);
    seriesList->setObjectName(QStringLiteral("seriesList"));
    seriesList->setToolTip(QStringLiteral("Eingabetaste startet die Reihe, Strg+N legt eine neue an, F2 benennt um, "
                                          "Entf löscht sie (nach Rückfrage; die Versuche bleiben)."));
    listColumn->addWidget(seriesList, 1);
    topLayout->addLayout(listColumn, 1);

    auto *buttons = new QGridLayout;
    const auto button = [top](const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, top);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    newButton = button(QStringLiteral("Neue Reihe …"), QStringLiteral("Strg+N: aus den Designs, die das Hauptfenster listet"));
    renameButton = button(QStringLiteral("Umbenennen …"), QStringLiteral("F2"));
    addButton = button(QStringLiteral("Designs hinzufügen …"), QStringLiteral("Einfg: aus der Liste des Hauptfensters"));
    removeButton = button(QStringLiteral("Design entfernen"), QStringLiteral("Entf in der Design-Tabelle"));
    upButton = button(QStringLiteral("Nach oben"), QStringLiteral("Strg+Pfeil hoch"));
    downButton = button(QStringLiteral("Nach unten"), QStringLiteral("Strg+Pfeil runter"));
    deleteButton = button(QStringLiteral("Reihe löschen …"), QStringLiteral("Entf in der Liste der Reihen, oder Strg+Entf"));
    startButton = button(QStringLiteral("Starten"), QStringLiteral("Eingabetaste"));
    startButton->setFont(sized(font(), 13, true));
    // Two columns of four, so that the lower half keeps room for the figures and the chart.
    QPushButton *order[] = {newButton, renameButton, addButton, removeButton, upButton, downButton, deleteButton, startButton};
    for (int i = 0; i < 8; ++i)
        buttons->addWidget(order[i], i % 4, i / 4);
    buttons->setRowStretch(4, 1);
    topLayout->addLayout(buttons);

    auto *bottom = new QWidget(split);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto *countingRow = new QHBoxLayout;
    auto *countingLabel = new QLabel(QStringLiteral("&Zählt:"), bottom);
    countingBox = new QComboBox(bottom);
    countingBox->setObjectName(QStringLiteral("counting"));
    for (Counting c : {Counting::Makes, Counting::FivePinsItalian, Counting::FivePinsGerman})
        countingBox->addItem(countingName(c), countingCode(c));
    countingBox->setToolTip(QStringLiteral("Wie die gewählte Reihe zählt: Treffer und Fehler, oder Kegelbillard-Punkte "
                                           "nach den italienischen Regeln oder der deutschen Tabelle."));
    countingLabel->setBuddy(countingBox);
    countingRow->addWidget(countingLabel);
    countingRow->addWidget(countingBox);
    countingRow->addStretch(1);
    bottomLayout->addLayout(countingRow);
    connect(countingBox, &QComboBox::activated, this, [this](int index) {
        if (const auto c = countingOfCode(countingBox->itemData(index).toInt()))
            setCounting(*c);
    });
    seriesFigures = new QLabel(bottom);
    seriesFigures->setWordWrap(true);
    seriesFigures->setTextFormat(Qt::PlainText);
    bottomLayout->addWidget(seriesFigures);
    designTable = new QTableWidget(0, ColumnCount, bottom);
    designTable->setObjectName(QStringLiteral("designTable"));
    designTable->setHorizontalHeaderLabels({QStringLiteral("Design"), QStringLiteral("Versuche"), QStringLiteral("Treffer"),
                                            QStringLiteral("Quote"), QStringLiteral("7 Tage"), QStringLiteral("30 Tage"),
                                            QStringLiteral("Beste\nSitzung"), QStringLiteral("Längste\nSerie"), QStringLiteral("Zuletzt"),
                                            QStringLiteral("Hinweis"), QStringLiteral("Banden"), QStringLiteral("Je\nSitzung")});
    designTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    designTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    designTable->setSelectionMode(QAbstractItemView::SingleSelection);
    designTable->verticalHeader()->setVisible(true);
    designTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    designTable->setToolTip(QStringLiteral("Strg+Pfeil hoch/runter ändert die Reihenfolge, Entf nimmt das Design aus der "
                                           "Reihe, Einfg fügt Designs aus dem Hauptfenster hinzu."));
    bottomLayout->addWidget(designTable, 1);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);

    connect(seriesList, &QListWidget::currentRowChanged, this, [this] { showSeriesFigures(); });
    connect(designTable, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(newButton, &QPushButton::clicked, this, &TrainingWindow::newSeries);
    connect(renameButton, &QPushButton::clicked, this, &TrainingWindow::renameSeries);
    connect(addButton, &QPushButton::clicked, this, &TrainingWindow::addDesigns);
    connect(removeButton, &QPushButton::clicked, this, &TrainingWindow::removeDesign);
    connect(upButton, &QPushButton::clicked, this, [this] { moveDesign(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveDesign(1); });
    connect(deleteButton, &QPushButton::clicked, this, &TrainingWindow::deleteSeries);
    connect(startButton, &QPushButton::clicked, this, &TrainingWindow::startSeries);
    seriesList->installEventFilter(this);
    designTable->installEventFilter(this);
}

void TrainingWindow::buildPlaying(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    statusLabel = new QLabel(page);
    statusLabel->setObjectName(QStringLiteral("status"));
    statusLabel->setFont(sized(font(), 24, true));
    statusLabel->setWordWrap(true);
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setAlignment(Qt::AlignCenter);
    makesLabel = new QLabel(page);
    makesLabel->setFont(sized(font(), 20));
    makesLabel->setWordWrap(true);
    makesLabel->setAlignment(Qt::AlignCenter);
    lastLabel = new QLabel(page);
    lastLabel->setFont(sized(font(), 15));
    lastLabel->setWordWrap(true);
    lastLabel->setTextFormat(Qt::PlainText);
    lastLabel->setAlignment(Qt::AlignCenter);

    auto *arrivalRow = new QHBoxLayout;
    auto *arrivalLabel = new QLabel(QStringLiteral("&Ankunft (grüne Skala, 0 bis 80), vor der Taste:"), page);
    arrivalLabel->setFont(sized(font(), 14));
    arrivalBox = new QLineEdit(page);
    arrivalBox->setObjectName(QStringLiteral("arrival"));
    arrivalBox->setFont(sized(font(), 20));
    arrivalBox->setMaximumWidth(130);
    arrivalBox->setAlignment(Qt::AlignCenter);
    // Digits and one separator only: "-" and "+" are the keys of a miss and a make.
    arrivalBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,2})?")), arrivalBox));
    arrivalBox->setToolTip(QStringLiteral("Wo der Ball an der dritten Bande ankam, auf der grünen Skala (leer lassen "
                                          "geht auch); dann die Taste für Treffer oder Fehler."));
    arrivalLabel->setBuddy(arrivalBox);
    arrivalRow->addStretch();
    arrivalRow->addWidget(arrivalLabel);
    arrivalRow->addWidget(arrivalBox);
    arrivalRow->addStretch();
    arrivalBox->installEventFilter(this);

    m_playKeys = new QLabel(page);
    auto *keys = m_playKeys;
    keys->setWordWrap(true);
    keys->setAlignment(Qt::AlignCenter);
    keys->setFont(sized(font(), 12));

    // A points series: the pins of the attempt and what they give, above the arrival.
    // The picture at the left, what it gives at its right: the page has no height to spare.
    m_pinRow = new QWidget(page);
    auto *pinLayoutBox = new QHBoxLayout(m_pinRow);
    pinLayoutBox->setContentsMargins(0, 0, 0, 0);
    pinEntry = new PinEntry(m_pinRow);
    pinEntry->setFixedSize(340, 170);
    pointsLabel = new QLabel(m_pinRow);
    pointsLabel->setObjectName(QStringLiteral("points"));
    pointsLabel->setFont(sized(font(), 16, true));
    pointsLabel->setWordWrap(true);
    pointsLabel->setTextFormat(Qt::PlainText);
    pointsLabel->setAlignment(Qt::AlignCenter);
    auto *legend = new QLabel(QStringLiteral("Weiß: steht · dunkel, durchgestrichen: gefallen · schraffiert mit E: mit "
                                             "dem eigenen Ball gefallen (Fehler, zählt für den Gegner)"),
                              m_pinRow);
    legend->setWordWrap(true);
    legend->setFont(sized(font(), 10));
    pointsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *pinText = new QVBoxLayout;
    pinText->addStretch(1);
    pinText->addWidget(pointsLabel);
    pinText->addSpacing(6);
    pinText->addWidget(legend);
    pinText->addStretch(1);
    pinLayoutBox->addWidget(pinEntry);
    pinLayoutBox->addLayout(pinText, 1);
    m_pinRow->hide();
    connect(pinEntry, &PinEntry::changed, this, [this] { showShot(); });
    pinEntry->installEventFilter(this);

    layout->addStretch(1);
    layout->addWidget(statusLabel);
    layout->addSpacing(12);
    layout->addWidget(makesLabel);
    layout->addSpacing(8);
    layout->addWidget(lastLabel);
    layout->addStretch(1);
    layout->addWidget(m_pinRow);
    layout->addLayout(arrivalRow);
    layout->addSpacing(8);
    layout->addWidget(keys);
}

void TrainingWindow::buildSummary(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    summaryLabel = new QLabel(page);
    summaryLabel->setObjectName(QStringLiteral("summary"));
    summaryLabel->setFont(sized(font(), 15));
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *keys = new QLabel(QStringLiteral("Eingabetaste oder Esc: zurück zur Übersicht · Rücktaste nimmt den letzten "
                                           "Versuch zurück"),
                            page);
    keys->setWordWrap(true);
    keys->setFont(sized(font(), 12));
    layout->addWidget(summaryLabel, 1);
    layout->addWidget(keys);
}

// ---- the overview

void TrainingWindow::reload()
{
    const qint64 chosen = chosenSeries();
    const QSignalBlocker quiet(seriesList);
    seriesList->clear();
    PracticeLog &log = *m_seams.log;
    for (const Series &s : log.series()) {
        auto *entry = new QListWidgetItem(seriesEntry(s), seriesList);
        entry->setData(Qt::UserRole, s.id);
    }
    logNote->setVisible(log.readOnly());
    logNote->setText(log.message().isEmpty() ? QStringLiteral("Das Trainingsprotokoll wird nur gelesen.") : log.message());
    int row = seriesList->count() > 0 ? 0 : -1;
    for (int i = 0; i < seriesList->count(); ++i)
        if (seriesList->item(i)->data(Qt::UserRole).toLongLong() == chosen)
            row = i;
    seriesList->setCurrentRow(row);
    showSeriesFigures();
}

qint64 TrainingWindow::chosenSeries() const
{
    const QListWidgetItem *item = seriesList->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TrainingWindow::chooseSeries(qint64 id)
{
    for (int i = 0; i < seriesList->count(); ++i)
        if (seriesList->item(i)->data(Qt::UserRole).toLongLong() == id)
            seriesList->setCurrentRow(i);
}

std::optional<Series> TrainingWindow::currentSeries() const
{
    const qint64 id = chosenSeries();
    return id ? m_seams.log->seriesById(id) : std::nullopt;
}

void TrainingWindow::showSeriesFigures()
{
    const int keepRow = designRow();
    designTable->setRowCount(0);
    seriesFigures->clear();
    const qint64 id = chosenSeries();
    const std::optional<SeriesOverview> overview = id ? m_seams.log->seriesOverview(id, m_seams.now()) : std::nullopt;
    if (!overview) {
        seriesFigures->setText(seriesList->count() == 0
                                   ? QStringLiteral("Noch keine Trainingsreihe. Strg+N legt eine an, aus den Designs, "
                                                    "die das Hauptfenster listet.")
                                   : QString());
        updateButtons();
        return;
    }
    const Stats &s = overview->stats;
    const Counting counting = overview->series.counting;
    const bool points = karomat::countsPoints(counting);
    {
        const QSignalBlocker quiet(countingBox);
        countingBox->setCurrentIndex(countingBox->findData(countingCode(counting)));
    }
    designTable->horizontalHeaderItem(ColMakes)->setText(points ? QStringLiteral("Punkte") : QStringLiteral("Treffer"));
    designTable->horizontalHeaderItem(ColRate)->setText(points ? QStringLiteral("Punkte je\nVersuch") : QStringLiteral("Quote"));
    const QString head = points ? QStringLiteral("%1: %2 Versuche, %3, %4")
                                      .arg(overview->series.name)
                                      .arg(s.overall.attempts)
                                      .arg(pointsWord(s.overall.points), figureText(s.overall, counting))
                                : QStringLiteral("%1: %2 Versuche, %3 Treffer, %4")
                                      .arg(overview->series.name)
                                      .arg(s.overall.attempts)
                                      .arg(s.overall.makes)
                                      .arg(percentText(s.overall));
    QStringList parts{head,
                      QStringLiteral("7 Tage: ") + periodText(s.last7, counting), QStringLiteral("30 Tage: ") + periodText(s.last30, counting),
                      QStringLiteral("beste Sitzung: ") + bestText(s.bestSession, counting),
                      QStringLiteral("längste Serie: %1").arg(s.longestRun), practiceAgeText(s)};
    seriesFigures->setText(percentKept(parts.join(Dot)));

    designTable->setRowCount(int(overview->designs.size()));
    const QStringList records = recordsOf(overview->series.items);
    for (int row = 0; row < overview->designs.size(); ++row) {
        const DesignStats &d = overview->designs[row];
        const QString record = row < records.size() ? records[row] : QString();
        const DesignHistory history = m_seams.log->designHistory(
            d.item.section, d.item.name, record.isEmpty() ? std::nullopt : std::optional<QString>(designFingerprint(record)));
        QString cells[ColumnCount];
        cells[ColName] = d.item.name;
        cells[ColAttempts] = QString::number(d.stats.overall.attempts);
        cells[ColMakes] = QString::number(points ? d.stats.overall.points : d.stats.overall.makes);
        cells[ColRate] = shortFigureText(d.stats.overall, counting);
        cells[Col7] = periodText(d.stats.last7, counting);
        cells[Col30] = periodText(d.stats.last30, counting);
        cells[ColBest] = bestText(d.stats.bestSession, counting);
        cells[ColRun] = QString::number(d.stats.longestRun);
        cells[ColAge] = practiceAgeText(d.stats);
        cells[ColNote] = historyNote(history);
        cells[ColSection] = d.item.section;
        cells[ColPerSession] = QString::number(d.item.attempts);
        QString tip = QStringLiteral("%1 (%2), %3 Versuche je Sitzung").arg(d.item.name, d.item.section).arg(d.item.attempts);
        if (!cells[ColNote].isEmpty())
            tip += QStringLiteral("\n") + cells[ColNote];
        if (history.state == DesignHistory::State::ShapeChanged && history.otherShapeUntil.isValid())
            tip += QStringLiteral(": Versuche bis %1 galten einer anderen Form.")
                       .arg(history.otherShapeUntil.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        for (int c = 0; c < ColumnCount; ++c) {
            auto *cell = new QTableWidgetItem(cells[c]);
            if ((c >= ColAttempts && c <= ColRun) || c == ColPerSession)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setToolTip(tip);
            // A history note shows in the name too: the column may be scrolled out of sight.
            if (c == ColName && !cells[ColNote].isEmpty())
                cell->setForeground(QColor(0xa0, 0, 0));
            designTable->setItem(row, c, cell);
        }
    }
    if (designTable->rowCount() > 0)
        designTable->setCurrentCell(std::clamp(keepRow, 0, designTable->rowCount() - 1), 0);
    updateButtons();
}

QStringList TrainingWindow::recordsOf(const QList<SeriesItem> &designs) const
{
    return m_seams.storedRecords ? m_seams.storedRecords(designs) : QStringList();
}

int TrainingWindow::designRow() const { return designTable->currentRow(); }

void TrainingWindow::updateButtons()
{
    const bool chosen = chosenSeries() != 0;
    const bool writable = !m_seams.log->readOnly();
    const int row = designRow();
    newButton->setEnabled(writable);
    for (QPushButton *b : {renameButton, addButton, deleteButton})
        b->setEnabled(chosen && writable);
    removeButton->setEnabled(chosen && writable && row >= 0 && designTable->rowCount() > 1);
    upButton->setEnabled(chosen && writable && row > 0);
    downButton->setEnabled(chosen && writable && row >= 0 && row + 1 < designTable->rowCount());
    startButton->setEnabled(chosen && writable);
    countingBox->setEnabled(chosen && writable);
}

void TrainingWindow::refused(const QString &what)
{
    const QString why = m_seams.log->message();
    dialogs().plain(why.isEmpty() ? what : what + QStringLiteral("\r\n") + why);
}

std::optional<QStringList> TrainingWindow::chooseListed(const QString &what, QString *section)
{
    const ListedDesigns listed = m_seams.listedDesigns ? m_seams.listedDesigns() : ListedDesigns{};
    if (listed.names.isEmpty()) {
        dialogs().notice(QStringLiteral("Das Hauptfenster listet keine Designs. Wählen Sie dort erst die Anzahl der "
                                        "Banden, dann listet es die Designs, aus denen %1.")
                             .arg(what));
        return std::nullopt;
    }
    *section = listed.section;
    if (listed.selected.isEmpty() || listed.names.size() == 1)
        return listed.names;
    const auto choice = m_seams.questions.which(
        QStringLiteral("Alle %1 Designs unter „%2“ oder nur das gewählte, „%3“?").arg(listed.names.size()).arg(listed.section, listed.selected),
        QStringLiteral("&Alle %1").arg(listed.names.size()), QStringLiteral("&Nur „%1“").arg(listed.selected));
    if (!choice)
        return std::nullopt;
    return *choice == DesignChoice::Selected ? QStringList{listed.selected} : listed.names;
}

std::optional<int> TrainingWindow::askAttempts(int suggested)
{
    const auto n = m_seams.questions.attempts(QStringLiteral("Versuche je Design"), suggested);
    return n ? std::optional<int>(std::clamp(*n, MinAttempts, MaxAttempts)) : std::nullopt;
}

QList<SeriesItem> TrainingWindow::itemsOf(const QString &section, const QStringList &names, int attempts)
{
    QList<SeriesItem> items;
    for (const QString &name : names)
        items.append({section, name, attempts});
    return items;
}

void TrainingWindow::newSeries()
{
    QString section;
    const auto names = chooseListed(QStringLiteral("die Reihe gemacht wird"), &section);
    if (!names)
        return;
    const QString suggested = QStringLiteral("%1 %2").arg(section, m_seams.now().date().toString(QStringLiteral("dd.MM.yyyy")));
    const auto name = m_seams.questions.text(QStringLiteral("Neue Trainingsreihe"), QStringLiteral("Name der Trainingsreihe:"), suggested);
    if (!name)
        return;
    const auto attempts = askAttempts(DefaultAttempts);
    if (!attempts)
        return;
    const auto id = m_seams.log->createSeries(name->trimmed(), itemsOf(section, *names, *attempts));
    if (!id) {
        refused(QStringLiteral("Die Trainingsreihe wurde nicht angelegt."));
        return;
    }
    reload();
    chooseSeries(*id);
    seriesList->setFocus();
}

void TrainingWindow::renameSeries()
{
    const auto series = currentSeries();
    if (!series)
        return;
    const auto name = m_seams.questions.text(QStringLiteral("Trainingsreihe umbenennen"), QStringLiteral("Neuer Name der Trainingsreihe:"), series->name);
    if (!name || name->trimmed() == series->name)
        return;
    if (!m_seams.log->renameSeries(series->id, name->trimmed()))
        refused(QStringLiteral("Die Trainingsreihe wurde nicht umbenannt."));
    reload();
}

bool TrainingWindow::changeItems(const Series &series, const QList<SeriesItem> &items, int selectRow)
{
    if (!m_seams.log->setSeriesItems(series.id, items)) {
        refused(QStringLiteral("Die Designs der Reihe wurden nicht geändert."));
        return false;
    }
    reload();
    if (selectRow >= 0 && selectRow < designTable->rowCount())
        designTable->setCurrentCell(selectRow, 0);
    return true;
}

void TrainingWindow::addDesigns()
{
    const auto series = currentSeries();
    if (!series)
        return;
    QString section;
    const auto names = chooseListed(QStringLiteral("Designs hinzugefügt werden"), &section);
    if (!names)
        return;
    const auto attempts = askAttempts(series->items.isEmpty() ? DefaultAttempts : series->items.constLast().attempts);
    if (!attempts)
        return;
    const QList<SeriesItem> chosen = itemsOf(section, *names, *attempts);
    QList<SeriesItem> items = series->items;
    int added = 0;
    for (const SeriesItem &item : chosen) {
        const bool present = std::any_of(items.begin(), items.end(), [&item](const SeriesItem &i) {
            return i.section == item.section && i.name == item.name;
        });
        if (!present) {
            items.append(item);
            ++added;
        }
    }
    if (added == 0) {
        dialogs().notice(chosen.size() == 1 ? QStringLiteral("„%1“ ist schon in der Reihe.").arg(chosen.constFirst().name)
                                            : QStringLiteral("Diese Designs sind alle schon in der Reihe."));
        return;
    }
    changeItems(*series, items, int(items.size()) - 1);
}

void TrainingWindow::removeDesign()
{
    const auto series = currentSeries();
    const int row = designRow();
    if (!series || row < 0 || row >= series->items.size())
        return;
    if (series->items.size() == 1) {
        dialogs().notice(QStringLiteral("Eine Reihe braucht wenigstens ein Design. Soll sie ganz weg: „Reihe löschen“."));
        return;
    }
    QList<SeriesItem> items = series->items;
    items.removeAt(row);
    changeItems(*series, items, std::min(row, int(items.size()) - 1));
}

void TrainingWindow::moveDesign(int step)
{
    const auto series = currentSeries();
    const int row = designRow();
    const int to = row + step;
    if (!series || row < 0 || to < 0 || to >= series->items.size())
        return;
    QList<SeriesItem> items = series->items;
    items.move(row, to);
    changeItems(*series, items, to);
    designTable->setFocus();
}

void TrainingWindow::deleteSeries()
{
    const auto series = currentSeries();
    if (!series)
        return;
    if (!dialogs().ask(QStringLiteral("Wollen Sie die Trainingsreihe „%1“ wirklich löschen?\r\n\r\nIhre Versuche bleiben im "
                                      "Trainingsprotokoll.")
                           .arg(series->name)))
        return;
    if (!m_seams.log->deleteSeries(series->id))
        refused(QStringLiteral("Die Trainingsreihe wurde nicht gelöscht."));
    reload();
}

// ---- playing

void TrainingWindow::startSeries()
{
    const auto series = currentSeries();
    if (!series) {
        dialogs().notice(QStringLiteral("Wählen Sie erst eine Trainingsreihe, oder legen Sie mit Strg+N eine an."));
        return;
    }
    m_tables = m_seams.tables();
    m_playedTable = m_tables.currentName();
    const auto id = m_seams.log->startSession(series->id, m_seams.now(), m_playedTable);
    if (!id) {
        refused(QStringLiteral("Die Reihe kann nicht gestartet werden."));
        return;
    }
    m_sessionId = *id;
    m_played = series;
    m_session = std::make_unique<Session>(series->items, series->counting);
    m_shownItem = -1;
    lastLabel->clear();
    arrivalBox->clear();
    pinEntry->clear();
    m_pinRow->setVisible(countsPoints());
    m_playKeys->setText(countsPoints()
                            ? QStringLiteral("1–5 Kegel · R roter Ball · Leertaste oder + zählt · - null Punkte · "
                                             "Rücktaste nimmt zurück · Esc beendet (Gespieltes bleibt) · Ankunft: erst "
                                             "ins Feld klicken")
                            : QStringLiteral("Leertaste oder + Treffer · - Fehler · Rücktaste nimmt den letzten Versuch "
                                             "zurück · Esc beendet die Reihe (Gespieltes bleibt)"));
    m_pages->setCurrentIndex(int(Page::Playing));
    showCurrentDesign();
    showPlaying();
    showShot();
    // In a points series the digits 1 to 5 are pins: the arrival is typed after a click.
    if (countsPoints())
        pinEntry->setFocus();
    else
        arrivalBox->setFocus();
}

void TrainingWindow::showCurrentDesign()
{
    const int item = m_session ? m_session->currentItem() : -1;
    if (item < 0 || item == m_shownItem)
        return;
    m_shownItem = item;
    const SeriesItem &design = m_session->items()[item];
    // Read once as the design is put on the table, not at every key: a club's file is large.
    m_fingerprint = designFingerprint(recordsOf({design}).value(0));

    if (m_seams.showDesign && !m_seams.showDesign(design.section, design.name))
        lastLabel->setText(QStringLiteral("„%1“ (%2) ist nicht mehr in der Design-Datei.").arg(design.name, design.section));
}

void TrainingWindow::showPlaying()
{
    statusLabel->setText(keptTogether(m_session->statusText()));
    makesLabel->setText(keptTogether(m_session->makesText()));
}

void TrainingWindow::recordAttempt(bool made)
{
    if (!m_session || m_session->finished() || page() != Page::Playing)
        return;
    const ArrivalEntry arrival = parseArrival(arrivalBox->text());
    lastLabel->setStyleSheet(QString());
    if (!arrival.ok) {
        lastLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
        lastLabel->setText(QStringLiteral("Nicht gezählt: ") + arrival.error);
        return;
    }
    const int item = m_session->currentItem();
    const SeriesItem &design = m_session->items()[item];
    NewAttempt attempt;
    attempt.itemPosition = item;
    attempt.section = design.section;
    attempt.name = design.name;
    attempt.fingerprint = m_fingerprint;
    attempt.made = made;
    attempt.arrival = arrival.value;
    // A points series: the pins entered with the key that counts them, nothing with "-". A
    // make is an attempt that gave the player points, so the makes keep a meaning.
    const PinShot shot = made ? pinEntry->shot() : PinShot{};
    if (countsPoints()) {
        const FivePinsPoints p = fivePinsPoints(shot, m_session->counting());
        attempt.shot = shot;
        attempt.points = p.own;
        attempt.opponentPoints = p.opponent;
        attempt.made = p.own > 0;
    }
    if (!m_seams.log->recordAttempt(m_sessionId, attempt, m_seams.now())) {
        lastLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
        lastLabel->setText(QStringLiteral("Nicht gezählt: der Versuch wurde nicht gespeichert."));
        // The log's message says why, and that the attempt does not count.
        const QString why = m_seams.log->message();
        dialogs().plain(why.isEmpty() ? QStringLiteral("Der Versuch ist nicht gespeichert und zählt nicht.") : why);
        return;
    }
    if (countsPoints())
        m_session->recordShot(shot, arrival.value);
    else
        m_session->record(made, arrival.value);
    arrivalBox->clear();
    pinEntry->clear();
    if (countsPoints())
        pinEntry->setFocus();
    lastLabel->setText(m_session->lastText());
    if (m_session->finished()) {
        m_seams.log->endSession(m_sessionId, m_seams.now());
        showSummary();
        return;
    }
    showCurrentDesign();
    showPlaying();
}

void TrainingWindow::takeBack()
{
    if (!m_session || m_session->endedEarly() || m_session->played().isEmpty())
        return;
    if (!m_seams.log->undoLastAttempt(m_sessionId)) {
        dialogs().plain(QStringLiteral("Der letzte Versuch konnte nicht zurückgenommen werden.\r\n") + m_seams.log->message());
        return;
    }
    const PlayedAttempt back = *m_session->undo();
    lastLabel->setStyleSheet(QString());
    lastLabel->setText(QStringLiteral("Zurückgenommen: %1, Versuch %2 (%3)")
                           .arg(m_session->items()[back.item].name)
                           .arg(back.number)
                           .arg(m_session->attemptText(back)));
    m_pages->setCurrentIndex(int(Page::Playing));
    showCurrentDesign();
    showPlaying();
    if (countsPoints())
        pinEntry->setFocus();
    else
        arrivalBox->setFocus();
}

void TrainingWindow::endEarly()
{
    if (!m_session || m_session->finished())
        return;
    m_session->endEarly();
    m_seams.log->endSession(m_sessionId, m_seams.now());
    showSummary();
}

void TrainingWindow::showSummary()
{
    SummaryContext context;
    const SessionSummary summary = m_seams.log->sessionSummary(m_sessionId);
    context.previous = summary.previous;
    context.best = summary.best;
    const QDateTime now = m_seams.now();
    for (const SeriesItem &item : m_session->items())
        context.designTotals.append(m_seams.log->designStats(item.section, item.name, now).overall);
    QString title = QStringLiteral("Zusammenfassung: ") + (m_played ? m_played->name : QString());
    if (m_session->endedEarly())
        title += QStringLiteral(" (vorzeitig beendet)");
    summaryLabel->setText(percentKept(title + QStringLiteral("\n\n") + summaryLines(*m_session, context).join(QLatin1Char('\n'))));
    m_pages->setCurrentIndex(int(Page::Summary));
    setFocus();
    offerFit();
}

void TrainingWindow::closeSession()
{
    if (m_session && !m_session->finished() && m_seams.log)
        m_seams.log->endSession(m_sessionId, m_seams.now());
    m_session.reset();
    m_played.reset();
    m_sessionId = 0;
    m_shownItem = -1;
}

void TrainingWindow::leaveSummary()
{
    if (page() != Page::Summary)
        return;
    closeSession();
    m_pages->setCurrentIndex(int(Page::Overview));
    reload();
    seriesList->setFocus();
}

// ---- keys

bool TrainingWindow::playKey(QKeyEvent *e)
{
    const Page p = page();
    if (p == Page::Playing) {
        // Held down, a key repeats: one press is one attempt.
        const auto once = [e](auto action) {
            if (!e->isAutoRepeat())
                action();
            return true;
        };
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Plus)
            return once([this] { recordAttempt(true); });
        if (e->key() == Qt::Key_Minus)
            return once([this] { recordAttempt(false); });
        if (plainKey(e, Qt::Key_Backspace) && arrivalBox->text().isEmpty())
            return once([this] { takeBack(); });
        if (e->key() == Qt::Key_Escape)
            return once([this] { endEarly(); });
        // The pins, anywhere but in the arrival box, where digits are the arrival.
        if (countsPoints() && !arrivalBox->hasFocus() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_5)
                return once([this, e] { cyclePin(e->key() - Qt::Key_0); });
            if (e->key() == Qt::Key_R)
                return once([this] { cycleRed(); });
        }
        return false;
    }
    if (p == Page::Summary) {
        if (plainKey(e, Qt::Key_Return) || plainKey(e, Qt::Key_Enter) || e->key() == Qt::Key_Escape) {
            leaveSummary();
            return true;
        }
        if (plainKey(e, Qt::Key_Backspace)) {
            if (!e->isAutoRepeat())
                takeBack();
            return true;
        }
    }
    return false;
}

bool TrainingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *e = static_cast<QKeyEvent *>(event);
    if (watched == arrivalBox || watched == pinEntry)
        return playKey(e);
    if (page() != Page::Overview)
        return QWidget::eventFilter(watched, event);
    if (plainKey(e, Qt::Key_Return) || plainKey(e, Qt::Key_Enter)) {
        startSeries();
        return true;
    }
    if (plainKey(e, Qt::Key_Delete)) {
        if (watched == designTable)
            removeDesign();
        else
            deleteSeries();
        return true;
    }
    if (watched == designTable && (e->modifiers() & Qt::ControlModifier)
        && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        moveDesign(e->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TrainingWindow::keyPressEvent(QKeyEvent *event)
{
    if (playKey(event))
        return;
    if (page() == Page::Overview && (plainKey(event, Qt::Key_Return) || plainKey(event, Qt::Key_Enter))) {
        startSeries();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrainingWindow::closeEvent(QCloseEvent *event)
{
    // What was played stays in the log; closed, the window comes back to its overview.
    if (m_session) {
        closeSession();
        m_pages->setCurrentIndex(int(Page::Overview));
        reload();
    }
    event->accept();
}

// ---- the progress chart

namespace {
// Tells when one of the watched widgets takes the focus.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject *parent, std::function<void(QObject *)> taken) : QObject(parent), m_taken(std::move(taken)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_taken(watched);
        return false;
    }

private:
    std::function<void(QObject *)> m_taken;
};
} // namespace

void TrainingWindow::buildChart()
{
    // The design table and the chart share the lower part of the overview as two tabs.
    QWidget *bottom = designTable->parentWidget();
    auto *bottomLayout = qobject_cast<QVBoxLayout *>(bottom->layout());
    const int at = bottomLayout->indexOf(designTable);
    bottomLayout->removeWidget(designTable);
    bottomTabs = new QTabWidget(bottom);
    bottomTabs->setObjectName(QStringLiteral("bottomTabs"));
    bottomTabs->setDocumentMode(true);
    bottomTabs->addTab(designTable, QStringLiteral("&Designs"));
    chartView = new ChartView(bottomTabs);
    chartView->setToolTip(QStringLiteral("Jeder Punkt eine Sitzung, je größer, desto mehr Versuche; die Linie ist die "
                                         "Quote der letzten fünf Sitzungen zusammen. Strg+E speichert das Bild."));
    bottomTabs->addTab(chartView, QStringLiteral("&Verlauf"));
    bottomLayout->insertWidget(at, bottomTabs, 1);

    auto *watch = new FocusWatch(this, [this](QObject *taken) {
        m_chartOfDesign = taken == designTable;
        showChart();
    });
    seriesList->installEventFilter(watch);
    designTable->installEventFilter(watch);
    connect(seriesList, &QListWidget::currentRowChanged, this, [this] {
        m_chartOfDesign = false;
        showChart();
    });
    connect(designTable, &QTableWidget::currentCellChanged, this, [this] { showChart(); });
    connect(bottomTabs, &QTabWidget::currentChanged, this, [this] {
        if (m_chartStale)
            showChart();
    });

    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(save, &QShortcut::activated, this, [this] {
        if (page() == Page::Overview)
            saveChart();
    });
}

void TrainingWindow::showChart()
{
    if (!chartView)
        return;
    m_chartStale = true;
    if (bottomTabs->currentWidget() == chartView)
        readChart();
}

void TrainingWindow::readChart()
{
    m_chartStale = false;
    const std::optional<Series> series = currentSeries();
    const int row = designRow();
    const QDateTime now = m_seams.now();
    if (m_chartOfDesign && series && row >= 0 && row < series->items.size()) {
        const SeriesItem &item = series->items[row];
        chartView->setData(chartDataOf(m_seams.log->designSessions(item.section, item.name), chartKindOf(series->counting),
                                       QStringLiteral("Design „%1“ (%2)").arg(item.name, item.section), now));
    } else if (series) {
        chartView->setData(chartDataOf(m_seams.log->seriesSessions(series->id), chartKindOf(series->counting),
                                       QStringLiteral("Reihe „%1“").arg(series->name), now));
    } else {
        chartView->setData(chartDataOf({}, ChartKind::Rate, QStringLiteral("Verlauf"), now));
    }
}

void TrainingWindow::saveChart()
{
    if (m_chartStale)
        readChart();
    const QString suggested = chartFileName(chartView->data().title);
    QString path;
    if (m_seams.chartPath) {
        path = m_seams.chartPath(suggested);
    } else {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QFileDialog dialog(this, QStringLiteral("Verlauf als Bild speichern"), QDir(pictures).filePath(suggested),
                           QStringLiteral("PNG-Bilder (*.png)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("png"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (path.isEmpty())
        return;
    const QString failed = QStringLiteral("Der Verlauf konnte nicht gespeichert werden:\r\n");
    if (const QString why = files::outputRefusal(path, QString(), files::OutputKind::Png); !why.isEmpty()) {
        dialogs().plain(failed + why);
        return;
    }
    // As shown, at twice the pixels: sharp when a coach zooms in or prints it.
    const QSize size = chartView->isVisible() ? chartView->size() : QSize(660, 300);
    if (const QString error = files::replaceWhole(path, pngBytes(chartView->image(size, 2.0))); !error.isEmpty())
        dialogs().plain(failed + path + QStringLiteral("\r\n") + error);
}

// ---- printing

void TrainingWindow::printSeries()
{
    if (!m_seams.print)
        return;
    if (chosenSeries() == 0) {
        dialogs().notice(QStringLiteral("Wählen Sie zuerst die Trainingsreihe, die gedruckt werden soll."));
        return;
    }
    m_seams.print(chosenSeries());
}

// ---- five-pins points

bool TrainingWindow::countsPoints() const { return m_session && karomat::countsPoints(m_session->counting()); }

void TrainingWindow::setCounting(Counting counting)
{
    const auto series = currentSeries();
    if (!series || series->counting == counting)
        return;
    if (!m_seams.log->setSeriesCounting(series->id, counting))
        refused(QStringLiteral("Die Zählweise der Reihe wurde nicht geändert."));
    showSeriesFigures();
}

void TrainingWindow::cyclePin(int number)
{
    if (countsPoints() && page() == Page::Playing)
        pinEntry->cyclePin(number);
}

void TrainingWindow::cycleRed()
{
    if (countsPoints() && page() == Page::Playing)
        pinEntry->cycleRed();
}

void TrainingWindow::showShot()
{
    if (!countsPoints()) {
        pointsLabel->clear();
        return;
    }
    pointsLabel->setText(QStringLiteral("Dieser Versuch: ") + shotText(pinEntry->shot(), m_session->counting()));
}

// ---- tables

void TrainingWindow::buildTables(QWidget *page, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Tisch:"), page);
    tableCombo = new QComboBox(page);
    tableCombo->setObjectName(QStringLiteral("tableCombo"));
    tableCombo->setMinimumContentsLength(16);
    tableCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tableCombo->setToolTip(QStringLiteral("Der Tisch, auf dem gespielt wird: seine Korrektur gilt auch für die Werte "
                                          "im Hauptfenster (F6), die Zielhilfe und die Blätter."));
    label->setBuddy(tableCombo);
    tablesButton = new QToolButton(page);
    tablesButton->setText(QStringLiteral("T&ische"));
    tablesButton->setPopupMode(QToolButton::InstantPopup);
    tablesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(tablesButton);
    menu->addAction(QStringLiteral("&Neuer Tisch …"), this, &TrainingWindow::newTable);
    menu->addAction(QStringLiteral("&Umbenennen …"), this, &TrainingWindow::renameTable);
    menu->addAction(QStringLiteral("&Löschen …"), this, &TrainingWindow::deleteTable);
    tablesButton->setMenu(menu);
    tableFigures = new QLabel(page);
    tableFigures->setObjectName(QStringLiteral("tableFigures"));
    tableFigures->setTextFormat(Qt::PlainText);
    tableFigures->setWordWrap(true);
    takeButton = new QPushButton(QStringLiteral("Ü&bernehmen"), page);
    takeButton->setToolTip(QStringLiteral("Die gelernte Korrektur wird die Korrektur dieses Tischs."));
    takeButton->setFocusPolicy(Qt::TabFocus);
    row->addWidget(label);
    row->addWidget(tableCombo);
    row->addWidget(tablesButton);
    row->addStretch(1);
    layout->addLayout(row);
    auto *figures = new QHBoxLayout;
    figures->addWidget(tableFigures, 1);
    figures->addWidget(takeButton);
    layout->addLayout(figures);
    connect(tableCombo, &QComboBox::activated, this, &TrainingWindow::chooseTable);
    connect(takeButton, &QPushButton::clicked, this, &TrainingWindow::takeFit);
    reloadTables();
}

void TrainingWindow::reloadTables()
{
    m_tables = m_seams.tables();
    showTables(true);
}

void TrainingWindow::showTables(bool refit)
{
    {
        const QSignalBlocker quiet(tableCombo);
        tableCombo->clear();
        for (const TableEntry &t : std::as_const(m_tables.tables))
            tableCombo->addItem(t.name);
        tableCombo->setCurrentIndex(m_tables.current);
    }
    // Only when the tables are read afresh or another table is shown, not at every series
    // chosen or correction taken: the fit reads the whole log.
    if (refit)
        m_fit = fitTable(m_seams.log->tableArrivals(m_tables.currentName()), m_seams.storedRecords, m_seams.locale);
    const QString own = QStringLiteral("Korrektur %1").arg(correctionText(m_tables.currentCorrection()));
    tableFigures->setText(own + Dot + QStringLiteral("gelernt: ") + fitText(m_fit));
    takeButton->setEnabled(m_fit.correction && takenCorrection(m_fit) != m_tables.currentCorrection());
}

bool TrainingWindow::keepTables(const TableSettings &tables, const QString &what)
{
    const bool otherTable = tables.currentName() != m_tables.currentName();
    const bool correctionChanged = otherTable || tables.currentCorrection() != m_tables.currentCorrection();
    m_tables = tables;
    const QString why = m_seams.storeTables(tables);
    if (!why.isEmpty())
        dialogs().notice(QStringLiteral("%1 gilt nur, bis Karomat beendet wird: die Einstellungen konnten nicht "
                                        "gespeichert werden.\n\n%2")
                             .arg(what, why));
    showTables(otherTable);
    if (correctionChanged)
        emit tableCorrectionChanged(m_tables.currentCorrection());
    return why.isEmpty();
}

void TrainingWindow::chooseTable(int index)
{
    if (index < 0 || index >= m_tables.tables.size() || index == m_tables.current)
        return;
    TableSettings tables = m_tables;
    tables.current = index;
    keepTables(tables, QStringLiteral("Die Wahl des Tischs"));
}

void TrainingWindow::newTable()
{
    if (m_tables.tables.size() >= MaxTables) {
        dialogs().notice(QStringLiteral("Mehr als %1 Tische führt Karomat nicht.").arg(MaxTables));
        return;
    }
    const auto name = m_seams.questions.text(QStringLiteral("Neuer Tisch"), QStringLiteral("Name des Tischs:"), QString());
    if (!name)
        return;
    if (const QString why = tableNameRefusal(m_tables, *name, -1); !why.isEmpty()) {
        dialogs().notice(why);
        return;
    }
    // A new table starts without correction, and is the one played on from now.
    TableSettings tables = m_tables;
    tables.tables.append({name->trimmed(), 0});
    tables.current = int(tables.tables.size()) - 1;
    keepTables(tables, QStringLiteral("Der neue Tisch"));
}

void TrainingWindow::renameTable()
{
    const QString old = m_tables.currentName();
    const auto name = m_seams.questions.text(QStringLiteral("Tisch umbenennen"), QStringLiteral("Neuer Name des Tischs:"), old);
    if (!name || name->trimmed() == old)
        return;
    if (const QString why = tableNameRefusal(m_tables, *name, m_tables.current); !why.isEmpty()) {
        dialogs().notice(why);
        return;
    }
    TableSettings tables = m_tables;
    tables.tables[tables.current].name = name->trimmed();
    // The shots played on it keep counting for it under its new name.
    if (!m_seams.log->renameTable(old, name->trimmed()))
        dialogs().notice(QStringLiteral("Die Stöße im Trainingsprotokoll zählen weiter für „%1“: %2").arg(old, m_seams.log->message()));
    keepTables(tables, QStringLiteral("Der neue Name"));
}

void TrainingWindow::deleteTable()
{
    if (m_tables.tables.size() <= 1) {
        dialogs().notice(QStringLiteral("Ein Tisch muss bleiben: seine Korrektur gilt für die Werte im Hauptfenster."));
        return;
    }
    const QString name = m_tables.currentName();
    if (!dialogs().ask(QStringLiteral("Wollen Sie den Tisch „%1“ wirklich löschen?\r\n\r\nSeine Stöße bleiben im "
                                      "Trainingsprotokoll.")
                           .arg(name)))
        return;
    TableSettings tables = m_tables;
    tables.tables.removeAt(tables.current);
    tables.current = 0;
    keepTables(tables, QStringLiteral("Das Löschen des Tischs"));
}

void TrainingWindow::takeFit()
{
    if (!m_fit.correction)
        return;
    TableSettings tables = m_tables;
    tables.tables[tables.current].correction = takenCorrection(m_fit);
    keepTables(tables, QStringLiteral("Die Korrektur"));
}

void TrainingWindow::offerFit()
{
    // The fit of the table just played on, which is the current one unless changed meanwhile.
    reloadTables();
    if (m_playedTable.isEmpty() || m_tables.currentName() != m_playedTable || !worthOffering(m_fit, m_tables.currentCorrection()))
        return;
    if (dialogs().ask(QStringLiteral("Auf „%1“ kommen die Bälle anders an, als das Diamantsystem sagt: gelernt %2, "
                                     "eingestellt %3.\r\n\r\nDie gelernte Korrektur %4 für „%1“ übernehmen?")
                          .arg(m_playedTable, fitText(m_fit), correctionText(m_tables.currentCorrection()),
                               correctionText(takenCorrection(m_fit)))))
        takeFit();
}

} // namespace karomat
