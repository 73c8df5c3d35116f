#pragma once
// The order in which designs are listed, and so printed: German alphabetical, case aside.
#include <QStringList>

namespace karomat {

QStringList inListOrder(QStringList names);

} // namespace karomat
