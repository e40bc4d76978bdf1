/*
 * Registers BitMask with the container as the transient implementation behind IBitMask.
 */
#include "foundation/util/BitMaskInstaller.h"

#include "foundation/util/BitMask.h"

namespace zarvo {

void BitMaskInstaller::InstallBindings(IContainer& container) {
    container.Bind<IBitMask>().AsTransient<BitMask>();
}

}  // namespace zarvo
