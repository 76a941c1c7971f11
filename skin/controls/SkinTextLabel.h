#pragma once
// The skinned text label: a windowless, transparent label of several lines in the font and colour of
// the skin's "stdlabel" description, aligned, laid out top, centre or bottom, optionally wrapped, and
// by default sized to its text.

#include "skin/bases/SkinClient.h"
#include "skin/controls/SkinLabel.h"

#include "platform/core/Strings.h"
#include "platform/gdi/Font.h"
#include "platform/gui/Controls.h"
#include "platform/gui/StdCtrls.h"

#include <memory>
#include <string>

constexpr int kTextLabelSize = 65;

class TspSkinTextLabel : public TGraphicControl, public TspSkinClient {
public:
    explicit TspSkinTextLabel(TComponent* AOwner);
    ~TspSkinTextLabel() override;

    // Every change of the lines fits the size (with AutoSize) and repaints.
    TStringList* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    void SetAutoSize(bool Value) override;
    bool UseSkinFont = true;
    bool UseSkinColor = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }

    TspSkinData* SkinData() const override { return FSkinData; }
    // Re-reads the description at once.
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    std::string SkinDataName = "stdlabel";
    int ControlIndex() const { return FIndex; }

    // The lines as one text, each followed by a line break.
    std::string GetLabelText() const;
    // Fits the size to the text; the right edge stays for right-aligned text.
    void AdjustBounds();

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetSkinData();
    // Draws (or with DT_CALCRECT measures) the text on C.
    void DoDrawText(TCanvas* C, TRect& Rect, win::UINT Flags);

private:
    std::unique_ptr<TStringList> FLines;
    std::unique_ptr<TFont> FDefaultFont;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    TspSkinData* FSkinData = nullptr;
    int FIndex = -1;
    TspLabelSkinFont FSkinFont;
};

// Registers the text label with the form component's skin walk.
void InstallSkinTextLabels();
