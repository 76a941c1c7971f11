#pragma once
// The demo's toolbar form: a toolbar with captions on the right of its images, a drop-down tool button
// with a menu of recent items, a grooved spacer between the groups, and the bitmap and menu buttons.

#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "rz/base/RzBitBtn.h"
#include "rz/controls/RzToolbar.h"

struct TRzToolbarDemo {
    TForm* Form = nullptr;
    TRzToolbar* Toolbar = nullptr;
    TRzToolButton* Recent = nullptr;
    TPopupMenu* RecentMenu = nullptr;
    TImageList* Images = nullptr;
};

constexpr int kRzToolbarClientWidth = 420;
constexpr int kRzToolbarClientHeight = 120;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzToolbarDemo BuildRzToolbarForm(TComponent* Owner);
