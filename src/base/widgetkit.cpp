#include "base/widgetkit.h"

namespace karomat {

QFont interfaceFont(bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

} // namespace karomat
