/*
 * Drives the setting dialogs in two ways. The Choose functions set the controls directly through
 * the dialog classes, while ClickMark and UseList find a control by its component name and work it
 * with pointer and keys, pumping after each click, key or wheel turn so that the next step sees
 * its effect. UseList has SaveDialogWithList take its picture while the list is still dropped
 * down, before the gesture closes it.
 */
#include "tests/conversion/main/OutputSettingChoices.h"

#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/WaveSettingFrm.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/NativeComboBox.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/controls/RzComboBox.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace testing_support {

// Positions count from 0, so 2 is the third entry; reordering either list breaks these.
constexpr int kMpeg1At32000Item = 2;
constexpr int kALawItem = 2;

void ChooseMp3Vbr32k(TCustomForm* Form) {
    auto* L = dynamic_cast<TLameSettingForm*>(Form);
    L->rbSpecify->SetChecked(true);
    L->cbSamplerate->SetItemIndex(kMpeg1At32000Item);
    // The rate is set from code and not by a pointer, so the click handler is called by hand.
    L->cbSamplerateClick(L->cbSamplerate);
    L->rbVBR->SetChecked(true);
    // The information frame tells decoders the encoder's delay and the last frame's padding; without
    // it the file decodes as whole frames, up to 72 ms longer at 32 kHz.
    EXPECT_TRUE(L->chkWriteVBRInfoTag->Enabled());
    L->chkWriteVBRInfoTag->SetChecked(true);
}

void ChooseWavALaw(TCustomForm* Form) {
    dynamic_cast<TWaveSettingForm*>(Form)->cbCompression->SetItemIndex(kALawItem);
}

void ChooseAacBitrate(TCustomForm* Form, int Item) {
    dynamic_cast<TAACSettingForm*>(Form)->cbBitrate->SetItemIndex(Item);
}

namespace {

constexpr int kWheelNotch = 120;
constexpr int kListBorder = 1; // the dropped list's frame
constexpr int kRowInset = 10;  // where on a row the pointer clicks, from its left

win::RECT ListRect(TRzComboBox* C) {
    win::RECT R{};
    win::GetWindowRect(C->ListHandle(), &R);
    return R;
}

int RowHeight(TRzComboBox* C) {
    // Item 0 asks for the height of a list row; -1 would ask for the closed box's own field.
    return static_cast<int>(win::SendMessage(C->Handle(), win::CB_GETITEMHEIGHT, 0, 0));
}

int TopRow(TRzComboBox* C) {
    return static_cast<int>(win::SendMessage(C->Handle(), win::CB_GETTOPINDEX, 0, 0));
}

void Key(AppHarness& H, unsigned Vk) {
    H.Display().KeyPress(Vk);
    H.Pump();
}

} // namespace

void SaveDialogWithList(AppHarness& H, TCustomForm* Form, win::HWND List, const std::string& Name) {
    win::RECT F{};
    win::GetWindowRect(Form->Handle(), &F);
    win::RECT L{};
    win::GetWindowRect(List, &L);
    // The smallest rectangle holding both windows, as the list may reach past the dialog: 100..400
    // and 350..600 from top to bottom give 100..600.
    const win::RECT Area{std::min(F.left, L.left), std::min(F.top, L.top), std::max(F.right, L.right),
                         std::max(F.bottom, L.bottom)};
    const auto Shot = H.Display().ComposeArea(Area);
    ASSERT_NE(Shot, nullptr);
    const std::filesystem::path Dir = std::filesystem::path(BinaryDir()) / "pngs";
    std::filesystem::create_directories(Dir);
    TFileStream Out((Dir / Name).string(), fmCreate);
    gdi::WritePng(Out, *Shot);
}

void ClickMark(AppHarness& H, TCustomForm* Form, const std::string& Name) {
    auto* C = dynamic_cast<TControl*>(Form->FindComponent(Name));
    ASSERT_NE(C, nullptr) << Name;
    constexpr int kMarkX = 6; // the mark sits at the control's left
    const TPoint P = C->ClientToScreen(TPoint{kMarkX, C->Height() / 2});
    H.Display().Click(P.X, P.Y);
    H.Pump();
}

void UseList(AppHarness& H, TCustomForm* Form, const std::string& List, ListGesture How,
             const std::string& EntryText, const std::string& Picture) {
    auto* C = dynamic_cast<TRzComboBox*>(Form->FindComponent(List));
    ASSERT_NE(C, nullptr) << List;
    ASSERT_TRUE(C->Enabled()) << List;
    const int Last = C->Items()->Count() - 1;
    const int Entry = C->Items()->IndexOf(EntryText);
    // A missing text gives -1 and stops here, which also covers an empty list, where Last is -1.
    ASSERT_GE(Entry, 0) << List << " has no entry " << EntryText;
    H.ClickCentre(C);
    H.Pump();
    ASSERT_TRUE(C->DroppedDown()) << List << ": a click opens it";
    if (!Picture.empty()) SaveDialogWithList(H, Form, C->ListHandle(), Picture);
    switch (How) {
    case ListGesture::Keys:
        Key(H, Entry == Last ? win::VK_END : win::VK_HOME);
        // Entry 2 of 5 takes Home, Down, Down; the last entry is reached by End alone.
        for (int I = 0; I < Entry && Entry != Last; ++I)
            Key(H, win::VK_DOWN);
        Key(H, win::VK_RETURN);
        break;
    case ListGesture::Mouse: {
        const win::RECT L = ListRect(C);
        const int Row = RowHeight(C);
        // Whole rows only: a list 162 high with rows of 16 shows (162 - 2) / 16 = 10.
        const int Shown = (L.bottom - L.top - 2 * kListBorder) / Row;
        H.Display().MouseMove(L.left + kRowInset, L.top + kListBorder + Row / 2);
        // The rows in view run from TopRow to TopRow + Shown - 1. The count of tries ends the loop
        // if the list does not scroll.
        for (int Tries = 0; Tries <= Last && (Entry < TopRow(C) || Entry >= TopRow(C) + Shown); ++Tries) {
            H.Display().Wheel(Entry < TopRow(C) ? kWheelNotch : -kWheelNotch);
            H.Pump();
        }
        // Aims at the row's middle: entry 7 with top row 5 and rows of 16 is 1 + 2 * 16 + 8 = 41
        // below the list's top.
        H.Display().Click(L.left + kRowInset, L.top + kListBorder + (Entry - TopRow(C)) * Row + Row / 2);
        H.Pump();
        break;
    }
    case ListGesture::Escape:
        Key(H, C->ItemIndex() == Last ? win::VK_HOME : win::VK_END);
        Key(H, win::VK_ESCAPE);
        break;
    }
    EXPECT_FALSE(C->DroppedDown()) << List;
    EXPECT_EQ(C->Text(), EntryText) << List;
    // Enter and Escape were meant for the list; a result other than mrNone would mean that one
    // reached the dialog.
    EXPECT_EQ(Form->ModalResult(), mrNone) << List << ": the dialog stays open";
}

} // namespace testing_support
