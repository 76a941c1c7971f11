// Bars of bands: TCustomControlBar/TControlBar (each child control on a band with a grip, in rows of
// RowSize) and TCoolBar (bands of a collection, each holding one control behind its grip, image and
// caption). Bands are laid out in order; they are not dragged.
#pragma once

#include "platform/core/Object.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImgList.h"

#include <memory>
#include <string>
#include <unordered_set>

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };

class TCustomControlBar : public TCustomControl {
public:
    // A band is its control's bounds grown by the grip column at the left and a frame on the other
    // sides.
    static constexpr int kGripWidth = 11;
    static constexpr int kBandFrame = 2;

    explicit TCustomControlBar(TComponent* AOwner);
    ~TCustomControlBar() override;

    TPicture* Picture() { return FPicture.get(); }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    int RowSize() const { return FRowSize; }
    void SetRowSize(int Value);
    // Bands snap to the top of their row.
    bool RowSnap() const { return FRowSnap; }
    void SetRowSnap(bool Value);
    bool AutoDrag = true;
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind Value);
    TNotifyEvent OnPaint;
    // The band of a child control.
    static TRect BandRect(TControl* Control);

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    virtual void PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect);

private:
    std::unique_ptr<TPicture> FPicture;
    int FRowSize = 26;
    bool FRowSnap = true;
    TBevelKind FBevelKind = bkTile;
};

class TControlBar : public TCustomControlBar {
public:
    using TCustomControlBar::TCustomControlBar;
};

class TCoolBar;

class TCoolBand : public TCollectionItem {
public:
    explicit TCoolBand(TCollection* Collection);
    ~TCoolBand() override;
    TWinControl* Control() const { return FControl; }
    // Puts the control on the bar (as its child) in this band.
    void SetControl(TWinControl* Value);
    std::string Text() const { return FText; }
    void SetText(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Starts a new row (the first band always does).
    bool Break() const { return FBreak; }
    void SetBreak(bool Value);
    TCoolBar* CoolBar() const;

private:
    friend class TCoolBar;
    TWinControl* FControl = nullptr;
    std::string FText;
    int FImageIndex = -1;
    bool FFixedSize = false;
    bool FVisible = true;
    bool FBreak = true;
};

class TCoolBands : public TCollection {
public:
    explicit TCoolBands(TCoolBar* CoolBar);
    ~TCoolBands() override;
    TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
    TCoolBand* Items(int Index) const { return static_cast<TCoolBand*>(TCollection::Items(Index)); }
    // A band is told to the collection before its own members exist: until its constructor has
    // run it is left out of every layout and painting.
    bool Ready(int Index) const { return FReady.count(TCollection::Items(Index)) != 0; }
    TCoolBar* CoolBar() const { return FCoolBar; }
    // The band holding Control, or null.
    TCoolBand* FindBand(TControl* Control) const;
    void Update(TCollectionItem* Item) override;

private:
    friend class TCoolBand;
    TCoolBar* FCoolBar;
    std::unordered_set<const TCollectionItem*> FReady;
    bool FDestroying = false;
};

class TCoolBar : public TWinControl {
public:
    // Between a band's control and the band's edge across the bar.
    static constexpr int kBandMargin = 2;

    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;
    TCoolBands* Bands() { return FBands.get(); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    bool FixedOrder() const { return FFixedOrder; }
    void SetFixedOrder(bool Value);
    // The room before a band's control along the bar: grip, image and caption.
    int CaptionSize(TCoolBand* Band);

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintWindow(win::HDC DC) override;

private:
    friend class TCoolBand;
    std::unique_ptr<TCoolBands> FBands;
    TCustomImageList* FImages = nullptr;
    bool FShowText = true;
    bool FVertical = false;
    bool FFixedOrder = false;
};
