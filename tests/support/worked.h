#pragma once
// The worked example's design record under "zwei Banden": the three balls moved, the pins at
// home, three segments and the description "Test".
#include <QString>

namespace karomat::test {

inline const QString WorkedRecord = QStringLiteral(
    "{400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;42|120|237|187;(Test)");

} // namespace karomat::test
