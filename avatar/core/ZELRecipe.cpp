#include "avatar/core/ZELRecipe.h"

#include <algorithm>

namespace avatar {

ZELDnaBase* ZELRecipe::GetDna(std::int32_t dnaTypeHash) const {
    for (const auto& d : dna_)
        if (d->DNATypeHash() == dnaTypeHash) return d.get();
    return nullptr;
}

ZELDnaBase& ZELRecipe::AddDna(ZELDnaPtr dna) {
    RemoveDna(dna->DNATypeHash());
    dna_.push_back(std::move(dna));
    return *dna_.back();
}

std::vector<ZELDnaBase*> ZELRecipe::GetAllDna() const {
    std::vector<ZELDnaBase*> out;
    for (const auto& d : dna_)
        out.push_back(d.get());
    return out;
}

void ZELRecipe::RemoveDna(std::int32_t dnaTypeHash) {
    std::erase_if(dna_, [&](const ZELDnaPtr& d) { return d->DNATypeHash() == dnaTypeHash; });
}

} // namespace avatar
