// The state an owner-drawn item is drawn in, from the ODS_ bits of a WM_DRAWITEM.
#pragma once

#include "platform/core/Set.h"
#include "platform/win/Messages.h"

// The first ten values double as indexes into the Bits table in OwnerDrawStateFromODS, so both
// must keep the same order.
enum TOwnerDrawStateItem {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

namespace gui_detail {
inline TOwnerDrawState OwnerDrawStateFromODS(win::UINT ItemState) {
    TOwnerDrawState S;
    const win::UINT Bits[] = {win::ODS_SELECTED, win::ODS_GRAYED,     win::ODS_DISABLED, win::ODS_CHECKED,
                              win::ODS_FOCUS,    win::ODS_DEFAULT,    win::ODS_HOTLIGHT, win::ODS_INACTIVE,
                              win::ODS_NOACCEL,  win::ODS_NOFOCUSRECT};
    // A set ODS_GRAYED is found at I = 1, which casts to odGrayed.
    for (int I = 0; I < 10; ++I)
        if (ItemState & Bits[I]) S.Include(static_cast<TOwnerDrawStateItem>(I));
    // Handled outside the loop because the two reserved values put odComboBoxEdit at 12, not at
    // the next index, 10.
    if (ItemState & win::ODS_COMBOBOXEDIT) S.Include(odComboBoxEdit);
    return S;
}
} // namespace gui_detail
