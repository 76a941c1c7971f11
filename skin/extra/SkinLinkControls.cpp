/*
 * Opens an address through the desktop shell on a click, and paints link text that reacts to the
 * pointer. For the label, pointer messages set the hot flag and force a repaint. Each text pass
 * then rereads the skin description, prepares the canvas font from it and either measures or
 * draws. A control index of -1 stands for "no usable skin" throughout, and the label's own default
 * font and hot colour take over then.
 */
#include "skin/extra/SkinLinkControls.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Messages.h"
#include "platform/sys/Shell.h"
#include "skin/controls/SkinLabel.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectText.h"

using namespace win;

namespace {

constexpr int kLinkFontHeight = 14;

void OpenURL(const std::string& URL) {
    // Whether the desktop could open it is not the control's concern.
    if (!URL.empty()) ShellExecute(nullptr, "open", URL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

// ---- TspSkinLinkImage ------------------------------------------------------------------------------

TspSkinLinkImage::TspSkinLinkImage(TComponent* AOwner) : TImage(AOwner) {
    SetAutoSize(true);
    SetCursor(crHandPoint);
}

// URL is read only after the inherited call returns, so a click handler can still set or clear the
// address that opens.
void TspSkinLinkImage::Click() {
    TImage::Click();
    OpenURL(URL);
}

// ---- TspSkinLinkLabel ------------------------------------------------------------------------------

TspSkinLinkLabel::TspSkinLinkLabel(TComponent* AOwner)
    : TCustomLabel(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Arial");
    FDefaultFont->SetHeight(kLinkFontHeight);
    FDefaultFont->SetStyle(TFontStyles{fsUnderline});
    SetTransparent(true);
    SetCursor(crHandPoint);
    // The label's own font starts as a copy of the default one, so the default has to be complete
    // by this point.
    Font()->Assign(FDefaultFont.get());
}

TspSkinLinkLabel::~TspSkinLinkLabel() = default;

void TspSkinLinkLabel::SetUseUnderLine(bool Value) {
    if (FUseUnderLine == Value) return;
    FUseUnderLine = Value;
    Invalidate();
}

// The free notification moves from the old data to the new, so that Notification can clear the
// pointer when the data is freed. Setting the same data again still rereads the description and
// repaints.
void TspSkinLinkLabel::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    if (FSkinData) ChangeSkinData();
}

void TspSkinLinkLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomLabel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        // The index goes with the pointer: SetTextFont and DoDrawText take any other value as
        // leave to use the skin's font and colours.
        FIndex = -1;
    }
}

void TspSkinLinkLabel::GetSkinData() {
    FIndex = !FSkinData || FSkinData->Empty ? -1 : FSkinData->GetControlIndex(SkinDataName);
    if (FIndex < 0) return;
    if (const auto* D = dynamic_cast<const TspDataSkinStdLabelControl*>(
            FSkinData->CtrlList[static_cast<size_t>(FIndex)].get())) {
        FFontName = D->FontName;
        FFontStyle = D->FontStyle;
        FFontHeight = D->FontHeight;
        FFontColor = D->FontColor;
        FActiveFontColor = D->ActiveFontColor;
    }
}

void TspSkinLinkLabel::ChangeSkinData() {
    GetSkinData();
    Repaint();
}

void TspSkinLinkLabel::Click() {
    TCustomLabel::Click();
    OpenURL(URL);
}

void TspSkinLinkLabel::Dispatch(TMessage& Message) {
    TCustomLabel::Dispatch(Message);
    if (Message.Msg != CM_MOUSEENTER && Message.Msg != CM_MOUSELEAVE) return;
    // A message with a nonzero LParam leaves the hot state alone, and so does any message at
    // design time.
    if (Message.LParam != 0 || ComponentState().Contains(csDesigning)) return;
    FHot = Message.Msg == CM_MOUSEENTER;
    Repaint();
}

void TspSkinLinkLabel::SetTextFont(TCanvas* C) {
    TFont* F = C->Font();
    if (FIndex == -1) {
        F->Assign(UseSkinFont ? FDefaultFont.get() : Font());
        if (FHot) F->SetColor(DefaultActiveFontColor);
        F->SetStyle(F->Style() + TFontStyles{fsUnderline});
    } else {
        if (UseSkinFont) {
            F->SetName(FFontName);
            F->SetStyle(FFontStyle);
            F->SetHeight(FFontHeight);
        } else
            F->Assign(Font());
        F->SetStyle(FUseUnderLine ? F->Style() + TFontStyles{fsUnderline}
                                  : F->Style() - TFontStyles{fsUnderline});
        // With the glow on, hot text keeps its normal colour, because DoDrawText paints the glow
        // itself in the active colour.
        F->SetColor(FHot && !GlowEffect ? FActiveFontColor : FFontColor);
    }
    F->SetCharSet(FSkinData && FSkinData->ResourceStrData() ? FSkinData->ResourceStrData()->CharSet
                                                            : FDefaultFont->CharSet());
    C->Brush()->SetStyle(bsClear);
}

// Serves both measuring (DT_CALCRECT) and painting, and shifts the text by GlowSize in both so
// that they agree. With GlowSize 7 and text 16 high, a rectangle starting at 0 is measured as 7 to
// 23.
void TspSkinLinkLabel::DoDrawText(TRect& Rect, UINT Flags) {
    GetSkinData();
    std::string Text = GetLabelText();
    const bool Measuring = (Flags & DT_CALCRECT) != 0;
    // Empty text, or a lone accelerator mark, would measure as nothing; the added space gives it
    // the height of a line.
    if (Measuring && (Text.empty() || (ShowAccelChar() && Text == "&"))) Text += ' ';
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    RECT R = Rect;
    // The glow needs room above the text; the measured height includes it.
    if (GlowEffect) OffsetRect(&R, 0, GlowSize);

    TCanvas* C = Canvas();
    SetTextFont(C);
    TFont* F = C->Font();
    const TColor GlowColor = FIndex == -1 ? DefaultActiveFontColor : FActiveFontColor;
    auto Draw = [&](RECT& Where) {
        DrawText(CanvasTextDC(C), Text.c_str(), static_cast<int>(Text.size()), &Where, Flags);
    };
    if (Enabled()) {
        F->SetStyle(FUseUnderLine ? F->Style() + TFontStyles{fsUnderline}
                                  : F->Style() - TFontStyles{fsUnderline});
        // Measuring takes the plain path even while hot, since only DrawText with DT_CALCRECT
        // writes the extent into R.
        if (FHot && GlowEffect && !Measuring)
            DrawEffectText2(C, TRect(R), Text, Flags, 0, GlowColor, GlowSize);
        else
            Draw(R);
    } else
        DrawStdLabelText(C, false, FIndex == -1 ? nullptr : FSkinData, R, Draw);
    if (Measuring) Rect = R;
}

void InstallSkinLinks() {
    TspSkinnedClasses::Register<TspSkinLinkLabel>(TspSkinnedClass::LinkLabel);
}
