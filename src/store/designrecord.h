#pragma once
// The one-line design record: "{" 16 piece numbers "}", one group per segment, "(" text ")".
#include "store/design.h"

#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace karomat {

// A whole value plainly ("565", "-100"); a fractional one with up to seven significant digits
// and the locale's decimal separator.
QString formatCoordinate(float value, const QLocale &locale);
std::optional<double> parseNumber(const QString &field, const QLocale &locale);

// Pieces block and the first count segment groups (none for count <= 0).
QString buildDesignRecord(const PiecePlaces &pieces, const Lanes &lanes, int count,
                          const QLocale &locale);

// The save flow's record: the description is stored without blanks at its ends.
QString withDescription(const QString &recordHead, const QString &description);

// The description change: the stored record up to its first "(", then the new block.
// nullopt when the stored record has no "(".
std::optional<QString> redescribed(const QString &storedRecord, const QString &description);

// What the description change stores of the main window's free text: one line, none of the
// characters the record uses for its structure, at most 150 characters.
QString cleanDescription(const QString &text);

// The program writes at most 150 characters; a hand-made description longer than this is shown
// cut, since laying out a huge text would freeze the window.
constexpr qsizetype MaxShownDescription = 1000;

// What a stored record puts on the table; a field that could not be read stays empty.
struct LoadedDesign {
    std::array<std::optional<float>, 16> pieceFields; // Top 0, Left 0, Top 1, Left 1, ...
    std::array<std::array<std::optional<float>, 4>, 5> lineFields; // X1, Y1, X2, Y2
    QString description;
};
LoadedDesign parseDesignRecord(const QString &value, const QString &cushionText,
                               const QLocale &locale);

} // namespace karomat
