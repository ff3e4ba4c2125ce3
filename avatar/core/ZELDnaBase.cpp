/*
 * Computes a DNA set's type hash on first use, with zero standing for not yet computed.
 */
#include "avatar/core/ZELDnaBase.h"

#include "avatar/core/ZELUtils.h"

namespace avatar {

std::int32_t ZELDnaBase::DNATypeHash() const {
    if (dnaTypeHash_ == 0) dnaTypeHash_ = ZELUtils::StringToHash(TypeName());
    return dnaTypeHash_;
}

} // namespace avatar
