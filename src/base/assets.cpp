#include "base/assets.h"

#include <QtGlobal>

// The pictures are compiled into a static library, which needs them registered.
static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace karomat {

void ensureAssets()
{
    static const bool done = (registerAssets(), true);
    (void)done;
}

} // namespace karomat
