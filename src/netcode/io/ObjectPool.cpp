/*
 * Builds the error text for returning an object to another class's pool; defined here, it keeps
 * the reflection include out of the header.
 */
#include "netcode/io/ObjectPool.h"

#include "foundation/util/Reflection.h"

namespace vireo {

std::string PoolTypeMismatchText(const std::type_info& objectType, const std::type_info& poolType) {
    return "Attempted to put object type " + zarvo::DemangledName(objectType) + " onto pool of type " +
           zarvo::DemangledName(poolType) + ". Consider a manual override of Release() to correct this.";
}

}  // namespace vireo
