#pragma once
// The push button with a picture beside its caption (a glyph strip or an image-list image) and stock
// kinds that set caption, picture, roles and modal result at once; and the menu button, which drops a
// popup menu under itself.

#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "rz/base/RzButton.h"

#include <cstdint>
#include <memory>

// The stock picture of a kind: two 16 x 16 cells (normal, disabled) side by side, made on first use
// and shared for the life of the program; null for bkCustom.
TBitmap* StockGlyph(TBitBtnKind Kind);

class TRzBitBtn : public TRzButton {
public:
    static constexpr int kDefaultMargin = 2;
    static constexpr int kDefaultSpacing = 4;
    static constexpr int kStockGlyphCells = 2;

    explicit TRzBitBtn(TComponent* AOwner);
    ~TRzBitBtn() override;

    // Reverts to bkCustom first when roles, modal result or glyph no longer match the stock kind.
    virtual TBitBtnKind GetKind();
    virtual void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() { return FGlyph.get(); }
    // A glyph set here counts as the user's own.
    virtual void SetGlyph(TBitmap* Value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    virtual void SetNumGlyphs(TNumGlyphs Value);
    TButtonLayout Layout() const { return FLayout; }
    virtual void SetLayout(TButtonLayout Value) { Change(FLayout, Value); }
    int Margin() const { return FMargin; }
    // -1 centres picture and caption together; smaller values are refused.
    virtual void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    virtual void SetSpacing(int Value) { Change(FSpacing, Value); }
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value) { Change(FImageIndex, Value); }
    int DisabledIndex() const { return FDisabledIndex; }
    virtual void SetDisabledIndex(int Value) { Change(FDisabledIndex, Value); }
    // The glyph, the glyph count, the roles and the modal result go with the form only for bkCustom.
    bool GlyphStored() { return GetKind() == bkCustom; }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual TSize GetImageSize();
    virtual TRect GetGlyphRect();
    virtual void DrawImage(const TRect& Rect);
    virtual void DrawGlyph(const TRect& Rect);
    TRect GetCaptionRect() override;
    void DrawButtonFace() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void ChangeScale(int M, int D) override;
    bool PressedLooking() { return (GroupIndex() != 0 && Down()) || FPressed; }

private:
    bool HasPicture();
    int CaptionHeight(const TRect& Rect);
    void GlyphChanged();

    TBitBtnKind FKind = bkCustom;
    std::unique_ptr<TBitmap> FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = kDefaultMargin;
    int FSpacing = kDefaultSpacing;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    int FImageIndex = -1;
    int FDisabledIndex = -1;
    bool FModifiedGlyph = false;
};

class TRzMenuButton : public TRzBitBtn {
public:
    static constexpr int kDefaultWidth = 110;
    static constexpr int kArrowWidth = 14;

    explicit TRzMenuButton(TComponent* AOwner);

    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool ShowArrow() const { return FShowArrow; }
    virtual void SetShowArrow(bool Value) { Change(FShowArrow, Value); }
    TNotifyEvent OnDropDown; // the sender is the menu

    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void DoDropDown();
    virtual void DropDown();
    TRect GetCaptionRect() override;
    TRect GetGlyphRect() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    TPopupMenu* FDropDownMenu = nullptr;
    bool FShowArrow = true;
    bool FSkipNextClick = false;
    std::uint32_t FLastDrop = 0;
};
