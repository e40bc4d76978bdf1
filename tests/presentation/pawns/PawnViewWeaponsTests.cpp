#include <gtest/gtest.h>

#include "PawnViewRig.h"
