#pragma once
// A popup menu that records where it would have opened instead of running a menu loop.

#include "platform/gui/Menus.h"

#include <string>
#include <vector>

class TRecordingMenu : public TPopupMenu {
public:
    explicit TRecordingMenu(TComponent* AOwner, const std::string& Caption = "Open") : TPopupMenu(AOwner) {
        auto* I = new TMenuItem(this);
        I->SetCaption(Caption);
        Items()->Add(I);
    }
    std::vector<TPoint> Drops;
    void Popup(int X, int Y) override { Drops.push_back(TPoint(X, Y)); }
};
