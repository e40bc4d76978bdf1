#pragma once
// The bundle service double now serves several suites from tests/support.
#include "support/RecordingBundleService.h"
