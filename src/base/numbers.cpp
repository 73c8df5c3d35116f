#include "base/numbers.h"

#include <cfenv>

namespace karomat {

QString patternZero(double v)
{
    long long n = roundEven(v);
    if (n == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(n);
}

} // namespace karomat
