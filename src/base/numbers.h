#pragma once
// Rounding and number texts shared by every subsystem.
#include <QString>
#include <cmath>

namespace karomat {

// Nearest integer, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline long long roundEven(double v) { return std::llrint(std::nearbyint(v)); }

// The number pattern "0": a whole number, no separators, no leading zeros.
QString patternZero(double v);

} // namespace karomat
