#pragma once
// The tables a player plays on, each with its correction, and the one played on now, as the
// settings file keeps them:
//
//   [system]
//   korrektur=2.5        the current table's correction, as every Karomat has read it
//   tisch=Heimtisch      the current table
//   [tische]
//   tisch1=Tisch 1
//   korrektur1=0
//   tisch2=Heimtisch
//   korrektur2=2.5
//
// A file of an older Karomat holds only system/korrektur: it becomes the correction of one
// table, DefaultTableName. Every write keeps system/korrektur equal to the current table's
// correction, so an older Karomat reading the file uses the table played on last; should it
// change that key, its value stands for the current table when read here again.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace karomat {

// The Ctrl+F6 question takes a correction from −CorrectionLimit to CorrectionLimit.
constexpr double CorrectionLimit = 80;
// Numbered keys are read up to this; a player has a few tables, not hundreds.
constexpr int MaxTables = 50;
inline const QString DefaultTableName = QStringLiteral("Tisch 1");

struct TableEntry {
    QString name;
    double correction = 0; // in system units, added to every computed arrival
    bool operator==(const TableEntry &) const = default;
};

struct TableSettings {
    QList<TableEntry> tables; // never empty once read
    int current = 0;          // index into tables
    const TableEntry &currentTable() const { return tables.at(current); }
    double currentCorrection() const { return tables.isEmpty() ? 0 : currentTable().correction; }
    QString currentName() const { return tables.isEmpty() ? QString() : currentTable().name; }
    // The index of the table of that name (compared without regard to case), or -1.
    int indexOf(const QString &name) const;
    bool operator==(const TableSettings &) const = default;
};

// A correction as written ("-2.5", "1e+308") or typed by hand ("-2,5"); nothing for anything that
// is not a finite number within ±CorrectionLimit.
std::optional<double> correctionValue(const QString &text);

// The tables the settings file's bytes hold. Never fails: damaged entries are left out (a name
// that is empty or taken already), a correction that is no number counts as 0, a current table
// the list does not hold means the first; without any table, one DefaultTableName with the old
// single correction.
TableSettings readTableSettings(const QByteArray &file);
// The file's bytes with the tables written (their numbered keys renumbered from 1, keys of
// tables no longer there removed) and system/korrektur kept equal to the current correction;
// other lines stay. A lone table under DefaultTableName is written as system/korrektur alone.
QByteArray writeTableSettings(const QByteArray &file, const TableSettings &settings);

// Why name cannot be a new name for the table at index (-1 for a new table): empty, a line
// break or other control character, or another table's name. "" when it can. German.
QString tableNameRefusal(const TableSettings &settings, const QString &name, int index);

} // namespace karomat
