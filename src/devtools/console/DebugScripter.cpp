/*
 * Passes a menu request to the view, if one is set.
 */
#include "devtools/console/DebugScripter.h"

namespace skyrend::devtools {

void DebugScripter::OpenMenu(IDebugMenu& menu) {
    if (View) View->ShowMenu(menu);
}

}  // namespace skyrend::devtools
