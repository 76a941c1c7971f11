#pragma once
// Skinned hints: TspSkinHint, placed on the main form, makes the application show its hints in
// TspSkinHintWindow, drawn from the skin's hint-window look (or a plain look), with a bold title and an
// image for skinned controls that carry them. The component also shows hints of its own, at once or
// after the application's hint pause.

#include "platform/gui/Forms.h"
#include "platform/gui/Hints.h"

#include <cstdint>
#include <memory>
#include <string>

class TBitmap;
class TCustomImageList;
class TspSkinData;
class TspSkinHint;

// Title and image pieces of a hint keep this far from each other and from the text.
constexpr int kHintTitleGap = 5;
constexpr int kHintImageGap = 10;
// The plain look's text starts this far right of the image's width (the image sits at the margin).
constexpr int kHintPlainTextIndent = 9;
// The skinned look's extra width beside a plain text.
constexpr int kHintSkinTextGap = 5;
// A hint passing the work area moves back by its own size and this much.
constexpr int kHintEdgeGap = 2;
// What a line separator in a hint text becomes.
inline const std::string kHintLineBreak = "\n\r";
// The plain look's frame and margin around the text.
constexpr int kHintDefaultMargin = 2;
// The fade-in: the opacity rises by this step whenever more than kHintFadeDelay ms have passed.
constexpr int kHintFadeStep = 20;
constexpr unsigned kHintFadeDelay = 3;
constexpr int kHintShortPause = 100;

class TspSkinHintWindow : public THintWindow {
public:
    explicit TspSkinHintWindow(TComponent* AOwner);
    ~TspSkinHintWindow() override;

    void ActivateHint(TRect Rect, const std::string& AHint) override;
    void ActivateHintEx(TRect Rect, const std::string& ATitle, const std::string& AHint, int AImageIndex,
                        TCustomImageList* AImageList);
    // Centred below R, or above it when AUp.
    void ActivateHintFromRect(TRect R, const std::string& AHint, bool AUp);
    // Width and height the hint needs; the skinned look also sets HintClientRect and the corners.
    TSize CalcHintSize(TCanvas* Cnvs, const std::string& S);
    TSize CalcHintSizeEx(TCanvas* Cnvs, const std::string& S, const std::string& ATitle, int AImageIndex,
                         TCustomImageList* AImageList);
    // Line separators become line breaks; the result is the window's text.
    void CheckText(const std::string& S);
    // The active hint component of the main form, or none.
    TspSkinHint* FindHintComponent();
    void SetHintWindowRegion();
    // Every hint window stops using the component, skin or image list going away.
    static void Forget(TComponent* AComponent);

    TspSkinHint* HintComponent = nullptr;
    TRect HintClientRect{};
    TPoint CornerLT{}, CornerRT{}, CornerLB{}, CornerRB{};
    bool LastAlphaBlend = false;
    std::uint8_t LastAlphaBlendValue = 0;
    // The skin the window draws from now (none: the plain look).
    TspSkinData* SkinInUse() const { return FSD; }
    // Showing a hint with title or image.
    bool TitleLayout() const { return FTitleLayout; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void PaintEx();
    void Dispatch(TMessage& Message) override;

private:
    // Finds the component and decides skin and font; false when nothing may be shown.
    void Prepare();
    void ApplyFont(TFont* F) const;
    TBitmap* WindowPicture() const;
    TSize MeasureText(TCanvas* Cnvs, const std::string& S) const;
    void FitSkin(int& W, int& H);
    // Steps from keeping on screen to the fade-in.
    void Place(TRect R, int W, int H);
    void PaintBackground(TBitmap* B);
    void FinishPaint(TBitmap* B);

    TspSkinData* FSD = nullptr;
    std::unique_ptr<TBitmap> ScreenImage;
    std::unique_ptr<TBitmap> FMeasure;
    std::unique_ptr<TFont> FPlainFont; // the look without any hint component
    bool FTitleLayout = false;
    std::string FTitle;
    int FImageIndex = 0;
    TCustomImageList* FImageList = nullptr;
};

class TspSkinHint : public TComponent {
public:
    explicit TspSkinHint(TComponent* AOwner);
    ~TspSkinHint() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    bool UseSkinFont = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    std::string LineSeparator = "@";
    bool AlphaBlendSupport() const { return FAlphaBlendSupport; }
    void SetAlphaBlendSupport(bool Value);
    bool AlphaBlend = false;
    std::uint8_t AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    TShowHintEvent OnShowHint;

    void ActivateHint(TPoint P, const std::string& AHint);
    void ActivateHintEx(TPoint P, const std::string& ATitle, const std::string& AHint, int AImageIndex,
                        TCustomImageList* AImageList);
    void ActivateHint2(const std::string& AHint);
    void ActivateHint3(TRect R, const std::string& AHint, bool AUp);
    void ActivateHintEx2(const std::string& ATitle, const std::string& AHint, int AImageIndex,
                         TCustomImageList* AImageList);
    void HideHint();
    bool IsVisible();
    int GetCursorHeightMargin();
    void SelfOnShowHint(std::string& HintStr, bool& CanShow, THintInfo& HintInfo);

    TspSkinHintWindow* SkinHintWindow() const { return FSkinHintWindow; }
    // What a hint shown by the application takes from the control it is for.
    const std::string& PendingTitle() const { return FTitle; }
    TCustomImageList* PendingImageList() const { return FImageList; }
    int PendingImageIndex() const { return FImageIndex; }

    // Whether layered windows are shown as such here; replaceable for a display without them.
    static std::function<bool()>& LayeredWindowsQuery();

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    enum class TStep { Mouse, Title, Rect, Hide };
    void Schedule(TStep Step, unsigned Interval);
    void TimerStep();
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    void Install();
    void Uninstall();

    void Watch(TComponent* AComponent);

    TspSkinData* FSkinData = nullptr;
    bool FActive = true;
    bool FAlphaBlendSupport = true;
    std::unique_ptr<TFont> FDefaultFont;
    TspSkinHintWindow* FSkinHintWindow = nullptr; // owned
    TTimer* FTimer = nullptr;                     // owned; off while nothing is pending
    TStep FStep = TStep::Hide;
    std::string FText;
    std::string FTitle;
    TCustomImageList* FImageList = nullptr;
    int FImageIndex = 0;
    TRect FRect{};
    bool FUp = false;
    // What the application used before this component took its hints over.
    THintWindowClass FPrevClass;
    TShowHintEvent FPrevOnShowHint;
    bool FInstalled = false;
};
