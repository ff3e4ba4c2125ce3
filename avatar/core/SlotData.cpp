/*
 * The constructor and SetOverlayList both leave a non-null list behind, which AddOverlay
 * dereferences unchecked.
 */
#include "avatar/core/SlotData.h"

namespace avatar {

SlotData::SlotData(SlotDataAssetPtr a) : asset(std::move(a)), overlayList(std::make_shared<OverlayList>()) {}

void SlotData::SetOverlayList(OverlayListPtr list) {
    overlayList = list ? std::move(list) : std::make_shared<OverlayList>();
}

} // namespace avatar
