#pragma once
// The design file's workflows in one place: what the window and the command line do with the
// stored designs. Each operation opens and closes the file by itself and keeps nothing between
// operations; the library holds only the file's path.
#include "store/designfile.h"
#include "store/transfer.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace karomat {

struct StoredDesign {
    QString section, name, record;
    // Its line is longer than a design line may be (ini::MaxLineBytes): named, record empty.
    bool tooLong = false;
};
// What the values and the sheets say of a design too long to be read.
inline const QString TooLongNote = QStringLiteral("zu lang, übersprungen");

// Designs from a club mate's text, checked against the design file before anything is written:
// what the window asks about is in here, what is written is decided after the questions.
struct MergePlan {
    enum class Outcome { Ready, TooLarge, NothingValid, Unreadable };
    Outcome outcome = Outcome::NothingValid;
    QString error;            // Unreadable: why the design file could not be read
    IncomingDesigns incoming; // everything the text held, with its damaged lines
    // Each name once, in the order of first appearance; present says which the file holds.
    QList<IncomingDesign> designs;
    QList<bool> present;
    // A later line of a name already in designs (its place there).
    struct Repeat {
        qsizetype earlier = 0;
        IncomingDesign later;
    };
    QList<Repeat> repeats;
    QStringList refused; // why a design cannot be stored in this file (its encoding lacks a character)

    // The plan with the player's answers: what to write, and the summary to show once it is written.
    struct Choice {
        QList<ini::Entry> write;
        qsizetype skipped = 0; // left out: the line not taken of a repeated name, a design not replaced
        QString summary;       // "2 Designs eingefügt, 1 übersprungen." and what was not taken, and why
    };
    // A question to the player; true for yes.
    using Ask = std::function<bool(const QString &question)>;
    // Asks, for each repeated name, whether its later line replaces the earlier one (takeLater),
    // then, for each design the file holds already, whether to replace it (replace); nothing else.
    Choice decide(const Ask &takeLater, const Ask &replace) const;
};

class DesignLibrary {
public:
    explicit DesignLibrary(QString path = QString()) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    // The names stored under a cushion count, in file order.
    modIniFile::Listing names(const QString &section) const;
    // The stored record, or "" when there is none.
    QString record(const QString &section, const QString &name) const;
    // "" when done; otherwise an error number, one blank and a description (see WriteIniValue).
    // after, when given, gets the names of its cushion count as written, in list order.
    QString save(const QString &section, const QString &name, const QString &record,
                 modIniFile::NamesAfterWrite *after = nullptr);
    QString remove(const QString &section, const QString &name, modIniFile::NamesAfterWrite *after = nullptr);
    // The stored record with a new description block; nullopt when there is no such design
    // with a description to replace, or when the file's encoding cannot hold the description
    // (then refusal says which character, before the player is asked anything).
    std::optional<QString> withNewDescription(const QString &section, const QString &name, const QString &description,
                                              QString *refusal = nullptr) const;
    // "[section]" and "name=record" for the clipboard; "" when the design is not stored.
    QString copyText(const QString &section, const QString &name) const;
    // The designs for training sheets, read in one go: one cushion count in the list's order
    // (all four, one after the other, when section is ""), or the one named. A design too long
    // to be read is there too, marked, so that it can be named as left out.
    QList<StoredDesign> designsFor(const QString &section, const QString &name = QString()) const;
    // The records of the designs named by cushion count and name, in their order, read in one
    // go; "" where the file holds none.
    QStringList records(const QList<std::pair<QString, QString>> &designs) const;

    // Reads the text and checks it against the file.
    MergePlan planMerge(const QString &text) const;
    // Writes the chosen designs in one write of the file.
    QString merge(const QList<ini::Entry> &chosen, modIniFile::NamesAfterWrite *after = nullptr);

private:
    QString m_path;
};

} // namespace karomat
