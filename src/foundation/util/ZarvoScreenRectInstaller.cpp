/*
 * Binds the screen rectangle non-lazily, so it is measured without waiting for a receiver.
 */
#include "foundation/util/ZarvoScreenRectInstaller.h"

#include "foundation/util/ZarvoScreenRect.h"

namespace zarvo {

void ZarvoScreenRectInstaller::InstallBindings(IContainer& container) {
    container.BindSelf<ZarvoScreenRect>().NonLazy();
}

}  // namespace zarvo
