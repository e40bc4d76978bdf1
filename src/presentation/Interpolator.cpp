// Interpolator is a template; this unit checks that the header stands alone.
#include "presentation/Interpolator.h"
