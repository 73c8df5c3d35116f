#pragma once
// Rounding and number texts shared by every subsystem. The interface is German whatever the
// system's locale: numbers are shown with a decimal comma, and a box takes comma and point alike.
#include <QString>
#include <cmath>
#include <optional>

namespace karomat {

// Nearest integer, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline long long roundEven(double v) { return std::llrint(std::nearbyint(v)); }

// The number pattern "0": a whole number, no separators, no leading zeros.
QString patternZero(double v);

// v with exactly decimals places after a decimal comma, "-" for minus, no group separators;
// never "-0" or "-0,0" (a value that rounds to nothing has no sign).
QString decimalText(double v, int decimals);

// A number as a player types it: blanks around it, a sign ("+", "-" or "−"), digits and at most
// one decimal separator, a comma or a point alike. Nothing for anything else: an empty box,
// group separators, exponents, "nan", "inf", or digits beyond what a double holds.
std::optional<double> parseDecimal(const QString &text);

// What a number box makes of its text while it is typed: Invalid is refused at the key,
// Intermediate may still become a number (an empty box, a lone sign, a value out of range),
// Acceptable is a number of at most decimals places within [minimum, maximum].
enum class NumberEntry { Invalid, Intermediate, Acceptable };
NumberEntry checkNumberEntry(const QString &text, double minimum, double maximum, int decimals);

} // namespace karomat
