#pragma once

namespace karomat {

// Makes the compiled-in pictures available; cheap after the first call.
void ensureAssets();

} // namespace karomat
