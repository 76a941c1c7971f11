/*
 * Keeps one slot of operations for each skinned class, so that skin walks can treat unrelated
 * controls alike; Set fills a slot and Find searches them in the caller's order.
 */
#include "skin/form/SkinnedClasses.h"

#include <array>

namespace {
std::array<TspSkinnedClassOps, kSkinnedClassCount>& Registry() {
    // Built on first use, so registration works during static initialisation too.
    static std::array<TspSkinnedClassOps, kSkinnedClassCount> R;
    return R;
}
} // namespace

void TspSkinnedClasses::Set(TspSkinnedClass Kind, TspSkinnedClassOps Ops) {
    Registry()[static_cast<size_t>(Kind)] = std::move(Ops);
}

void TspSkinnedClasses::Unregister(TspSkinnedClass Kind) {
    Registry()[static_cast<size_t>(Kind)] = TspSkinnedClassOps{};
}

const TspSkinnedClassOps* TspSkinnedClasses::Find(TControl* C, std::span<const TspSkinnedClass> Order) {
    for (TspSkinnedClass K : Order) {
        const TspSkinnedClassOps& Ops = Registry()[static_cast<size_t>(K)];
        // An unregistered slot has an empty Is and is skipped.
        if (Ops.Is && Ops.Is(C)) return &Ops;
    }
    return nullptr;
}
