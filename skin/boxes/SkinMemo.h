#pragma once
// The skinned memo: the platform memo with no non-client area, a frame and background painted inside
// the window from a "memo" description (or a built-in grey frame), text kept clear of the frame, a hot
// look while the pointer is over it or it has the focus, its own read-only guard, the edits' skinned
// context menu, and attached skinned scroll bars kept in step with its scroll state both ways.

#include "skin/boxes/SkinMemoBase.h"
#include "skin/model/SPUtils.h"

#include <cstdint>

class TspSkinMemo : public TspSkinMemoBase {
public:
    explicit TspSkinMemo(TComponent* AOwner);
    ~TspSkinMemo() override;

    // On: the background is composed off-screen from the skin picture and the text drawn over it.
    bool BitMapBG() const { return FBitMapBG; }
    void SetBitMapBG(bool Value);
    // Blends the background with what lies under the memo, by 1 - AlphaBlendValue / 255.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    std::uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(std::uint8_t Value);
    // The memo's own flag: the window stays writable and the memo drops editing itself.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    void ChangeSkinData() override;
    // The formatting rectangle: the client area less the frame.
    void AdjustTextBorders();
    TRect TextRect() const { return FTextRect; }
    void DrawMemoBackGround(TCanvas* C);
    void SkinFramePaint(TCanvas* C);

    void Invalidate() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Loaded() override;

private:
    const TspDataSkinMemoControl* GetSkinData() override;
    bool EditsRefused() override { return FReadOnly; }
    bool HotBackground() const override { return !FBitMapBG; }
    void EraseBackground(TMessage& Message);
    // The frame margins of the description: left, top, right, bottom.
    TRect FrameMargins() const;

    bool FBitMapBG = true;
    bool FReadOnly = false;
    bool FTransparent = false;
    std::uint8_t FAlphaBlendValue = 0;

    TBitmap* FPicture = nullptr;
    TRect FSkinRect{}, FActiveSkinRect{}, FClRect{};
    TPoint FLTPoint{}, FRTPoint{}, FLBPoint{}, FRBPoint{};
    bool FLeftStretch = false, FTopStretch = false, FRightStretch = false, FBottomStretch = false;
    bool FStretchEffect = false;
    TspStretchType FStretchType = spstFull;

    TRect FTextRect{};
};

// Registers the memo with the skin walk's class registry.
void InstallSkinMemos();
