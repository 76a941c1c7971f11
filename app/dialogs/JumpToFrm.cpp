/*
 * Lays out a small time-entry dialog: a group box with three spin edits in a row, and Jump and
 * Close buttons with different modal results. The show and close events only switch the shadow.
 */
#include "app/dialogs/JumpToFrm.h"

#include "app/base/AppSkins.h"
#include "app/dialogs/DialogParts.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"

namespace {

constexpr int kMargin = 12;
constexpr int kSpinWidth = 50;
constexpr int kSpinGap = 8;
// Two digits are enough for the largest limit, 99 hours.
constexpr int kDigits = 2;

} // namespace

TJumpToForm::TJumpToForm(TComponent* AOwner) : TBaseForm(AOwner) {
    using namespace dialog_parts;
    MainPanel = MakeFrame(this, DSF, "JumpToForm", "Jump to", FormWidth, FormHeight);
    spSkinGroupBox3 = new TspSkinGroupBox(this);
    spSkinGroupBox3->SetName("spSkinGroupBox3");
    spSkinGroupBox3->SkinDataName = "groupbox";
    spSkinGroupBox3->SetParent(MainPanel);
    // The width is 3 * (50 + 8) + 12 = 186: the edits start at 12, 70 and 128, and the last one
    // ends at 178.
    spSkinGroupBox3->SetBounds(kMargin, kMargin, 3 * (kSpinWidth + kSpinGap) + kMargin, 70);
    spSkinGroupBox3->SetCaption("Time: hh:mm:ss");
    int Left = kMargin;
    // Left is captured by reference and moved on by each call, so the order of the three calls is
    // the order on screen.
    auto Spin = [&](const char* Name, int Max) {
        auto* E = new TspSkinSpinEdit(this);
        E->SetName(Name);
        E->SkinDataName = "spinedit";
        E->SetParent(spSkinGroupBox3);
        E->SetBounds(Left, 30, kSpinWidth, 21);
        E->SetValueType(vtInteger);
        E->SetMinValue(0);
        E->SetMaxValue(Max);
        E->Increment = 1;
        E->SetEditorEnabled(true);
        E->SetMaxLength(kDigits);
        Left += kSpinWidth + kSpinGap;
        return E;
    };
    edtHour = Spin("edtHour", MaxHours);
    edtMin = Spin("edtMin", MaxMinutes);
    edtSec = Spin("edtSec", MaxSeconds);
    // Right is 12 + 75 + 8 = 95, which puts this button 8 pixels to the left of Close.
    btnJump = MakeButton(this, MainPanel, "btnJump", "Jump", kButtonMargin + kButtonWidth + kSpinGap, mrOk);
    btnJump->SetDefault(true);
    btnCancel = MakeButton(this, MainPanel, "btnCancel", "Close", kButtonMargin, mrCancel);
    btnCancel->Cancel = true;
    AssignAppSkins(this);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
}

void TJumpToForm::FormShow(TObject*) {
    ShowShadow();
}

void TJumpToForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}
