#pragma once
// Pictures and sheets the player writes: never over the design file, and never over a file of
// another kind that the player did not mean to replace.
#include <QString>

namespace karomat::files {

enum class OutputKind { Pdf, Png };

// Why path must not be written as a file of this kind, in German; "" when it may. Refused: the
// design file itself (links and second names of the same file included), something that is no
// regular file, and an existing file that does not start like a file of this kind (an empty
// one holds nothing to lose).
QString outputRefusal(const QString &path, const QString &designPath, OutputKind kind);

} // namespace karomat::files
