// The pawn view's hurt and death: hit reactions, the death-time reset, kill confirmation and the blood
// decal ring.

#include "presentation/pawns/PawnView.h"

namespace skyrend::presentation {}  // namespace skyrend::presentation
