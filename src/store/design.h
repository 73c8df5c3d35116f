#pragma once
// What a stored design is made of: table pixels, segments, piece places, the cushion counts
// that name the design file's sections, and the characters the record uses for its structure.
#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>

namespace karomat {

constexpr int TableWidth = 343;
constexpr int TableHeight = 581;
constexpr float Unset = -100.0f; // an end that is not set lies outside the table
constexpr int PieceCount = 8;    // balls 0 to 2, then "Pin 5" to "Pin 1"

struct Line {
    float x1 = Unset, y1 = Unset, x2 = Unset, y2 = Unset;
    void unset() { x1 = y1 = x2 = y2 = Unset; }
    bool operator==(const Line &) const = default;
};

using Lanes = std::array<Line, 5>;
using GuideLines = std::array<Line, 8>;
using PiecePlaces = std::array<QPointF, PieceCount>; // (Left, Top) of each piece

// The four cushion counts, in the order the cushion-count box offers them.
inline const QStringList CushionCounts = {QStringLiteral("eine Bande"), QStringLiteral("zwei Banden"),
                                          QStringLiteral("drei Banden"), QStringLiteral("vier Banden")};

// Segments for one of the four cushion counts (exact match), otherwise 0.
inline int segmentCountFor(const QString &cushionText)
{
    const qsizetype i = CushionCounts.indexOf(cushionText);
    return i < 0 ? 0 : int(i) + 2;
}

// The characters that give the record its structure; no description or name may hold them.
inline const QString RecordCharacters = QStringLiteral("[]()=|");
// A name may hold none of these either: they would trouble a file name or the INI line.
inline const QString NameRefusedCharacters = QStringLiteral("\\/:*?\"<>") + RecordCharacters + QLatin1Char(' ');

// What the save dialog lets a player type, and so what a design may hold.
constexpr int MaxNameLength = 20;
constexpr int MaxDescriptionLength = 150;

} // namespace karomat
