#pragma once
// Cells of the semicolon-separated lines the program prints for spreadsheets (--werte, the
// coach's copy of the practice log), and reading such a line back.
#include <QString>
#include <QStringList>
#include <optional>

namespace karomat::csv {

// A text cell as a spreadsheet and a terminal take it. A cell that starts like a formula gets
// an apostrophe in front, so the spreadsheet shows it as text instead of running it (a club's
// file may name a design "=1+1" or "-cmd|' /C calc'!A0"); so does one that starts with an
// apostrophe already, so that reading it back gives the text itself. Control characters become
// blanks, so that none reaches the terminal. A cell holding the separator or a quote goes in
// quotes, its quotes doubled.
QString textCell(const QString &text);

// The fields of one line (without its line end): separated by ";", a field in quotes may hold
// ";" and doubled quotes. nullopt for a quote that is not closed or text after a closing quote.
std::optional<QStringList> splitLine(const QString &line);

// The text a textCell was made from: the apostrophe put in front of a formula goes.
QString textOf(const QString &cell);

} // namespace karomat::csv
