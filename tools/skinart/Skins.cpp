// The application's skin: the frame picture, the control and frame-button sheets, the popup window
// picture, and the two skin files (Skin.ini for the dialogs and most controls, MainFormSkin.ini for
// the main window and the output dialog's format buttons). Both files describe every control name
// the application uses; they differ in the frame buttons (the main window also maximises and
// minimises). The records are filled in the skin model and written by its writer, so the files use
// exactly the encodings and the key order the reader expects.

#include "tools/skinart/SkinArt.h"

#include "platform/core/IniFiles.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinTypeWords.h"
#include "skin/model/SkinViewData.h"
#include "tools/skinart/Sheet.h"
#include "tools/skinlint/SkinLint.h"

#include <cstdio>
#include <stdexcept>

using namespace Theme;

namespace {

// ---- frame geometry -------------------------------------------------------------------------------
// A 200 x 80 frame: a 32-pixel caption band, 4-pixel side and bottom bands, and a client area that
// is one flat colour, so that tiling it from the picture is seamless.
constexpr int kFrameW = 200, kFrameH = 80;
constexpr int kCaptionH = 32, kBorder = 4;
constexpr int kCorner = 24; // fixed corner width of the top and bottom bands
constexpr int kFrameButtonW = 30, kFrameButtonH = 22, kFrameButtonTop = 5, kButtonsOffset = 2;
constexpr int kFontHeight = 13;

const char* const kFramePicture = "frame.bmp";
const char* const kControlsPicture = "controls.bmp";
const char* const kFrameButtonsPicture = "framebuttons.bmp";
const char* const kPopupPicture = "popup.bmp";
enum { kControls = 0, kFrameButtons = 1, kPopup = 2 }; // active picture indexes

constexpr int kPopupSize = 40, kPopupCorner = 5;
constexpr int kUpDownButton = 16; // one button of the up-down (the tab scroller)

// Fields (edits, spin edits, combo boxes) and the places of their buttons inside the field's look,
// at its right end, which moves as the control grows.
constexpr int kFieldW = 60, kFieldH = 21;
const TRect kEditButtonPlace{40, 1, 59, 20};
constexpr int kEditTextRight = 38;
const TRect kComboButtonPlace{42, 1, 59, 20};
constexpr int kComboTextRight = 40;
const TRect kSpinUpPlace{44, 1, 59, 10};
const TRect kSpinDownPlace{44, 11, 59, 20};
constexpr int kSpinTextRight = 42;

// Scroll bars at rest: an end button, the track, an end button.
constexpr int kScrollButton = 19, kScrollLength = 60;
TRect ScrollStartPlace(bool) {
    return {0, 0, kScrollButton, kScrollButton};
}
TRect ScrollEndPlace(bool Vertical) {
    const int E = kScrollLength - kScrollButton;
    return Vertical ? TRect{0, E, kScrollButton, kScrollLength} : TRect{E, 0, kScrollLength, kScrollButton};
}

// Draws a look of the size of Place at that place inside another look.
template <class F> void DrawAt(cairo_t* Cr, const TRect& Place, F Draw) {
    cairo_save(Cr);
    cairo_translate(Cr, Place.Left, Place.Top);
    cairo_rectangle(Cr, 0, 0, Place.Right - Place.Left, Place.Bottom - Place.Top);
    cairo_clip(Cr);
    Draw(Cr, Place.Right - Place.Left, Place.Bottom - Place.Top);
    cairo_restore(Cr);
}

void CaptionBand(cairo_t* Cr, double Y, double W) {
    VerticalGradient(Cr, 0, Y, W, kCaptionH, Hex(HeaderTop), Hex(Header));
}

void DrawFrame(const std::string& Folder) {
    TArt A(kFrameW, kFrameH);
    cairo_t* Cr = A.Cr();
    FillRect(Cr, 0, 0, kFrameW, kFrameH, Hex(Header));
    CaptionBand(Cr, 0, kFrameW);
    FillRect(Cr, 0, 0, kFrameW, 1, Hex(HeaderEdge));
    FillRect(Cr, 0, 1, kFrameW, 1, Hex(0x3A475C)); // a hairline of light under the top edge
    FillRect(Cr, 0, 0, 1, kFrameH, Hex(HeaderEdge));
    FillRect(Cr, kFrameW - 1, 0, 1, kFrameH, Hex(HeaderEdge));
    FillRect(Cr, 0, kFrameH - 1, kFrameW, 1, Hex(HeaderEdge));
    FillRect(Cr, kBorder, kCaptionH, kFrameW - 2 * kBorder, kFrameH - kCaptionH - kBorder, Hex(Face));
    // The application's mark sits in the fixed left corner of the caption band.
    Disc(Cr, 14, kCaptionH / 2.0, 7.5, Hex(Accent), Hex(HeaderTop));
    A.SaveBmp(Folder + kFramePicture);
}

void DrawPopup(const std::string& Folder) {
    TArt A(kPopupSize, kPopupSize);
    cairo_t* Cr = A.Cr();
    FillRect(Cr, 0, 0, kPopupSize, kPopupSize, Hex(Line));
    FillRect(Cr, 1, 1, kPopupSize - 2, kPopupSize - 2, Hex(White));
    A.SaveBmp(Folder + kPopupPicture);
}

// ---- looks ----------------------------------------------------------------------------------------

// Button states in the order of the variants: normal, hover, pressed, focused, disabled.
enum { kNormal, kHover, kDown, kFocused, kDisabled, kButtonStates };

struct TButtonStyle {
    std::uint32_t Surround; // the colour of what lies behind the button
    double Radius;
    std::uint32_t Fill[kButtonStates];
    std::uint32_t Border[kButtonStates];
    double FocusWidth;
};
const TButtonStyle DialogButton{Face,
                                4,
                                {White, 0xF4F8FF, AccentSoft2, White, 0xF3F5F8},
                                {Line, Accent, AccentDeep, Accent, LineSoft},
                                2};
const TButtonStyle ToolButton{Face,
                              3,
                              {0xF7F9FB, AccentSoft, AccentSoft2, 0xF7F9FB, 0xF3F5F8},
                              {Line, Accent, AccentDeep, Accent, LineSoft},
                              1};
const TButtonStyle TileButton{
    Face, 6, {White, 0xF2F7FF, AccentSoft, White, 0xF3F5F8}, {Line, Accent, Accent, Accent, LineSoft}, 2};

void DrawButton(cairo_t* Cr, int V, int W, int H, const TButtonStyle& S) {
    FillRect(Cr, 0, 0, W, H, Hex(S.Surround));
    const double Width = V == kFocused || (V == kDown && S.Radius > 5) ? S.FocusWidth : 1;
    RoundBox(Cr, 0, 0, W, H, S.Radius, Hex(S.Fill[V]), Hex(S.Border[V]), Width);
}

void DrawField(cairo_t* Cr, int V, int W, int H) { // edits, spin edits, combo boxes: 0 normal, 1 focused
    FillRect(Cr, 0, 0, W, H, Hex(Face));
    RoundBox(Cr, 0, 0, W, H, 3, Hex(White), Hex(V == 0 ? Line : Accent));
}

// Small buttons inside fields: 0 normal, 1 hover, 2 pressed, 3 disabled.
void DrawFieldButton(cairo_t* Cr, int V, int W, int H, TDir Dir, bool Dots = false) {
    const std::uint32_t Fill[] = {White, AccentSoft, AccentSoft2, White};
    const std::uint32_t Inks[] = {InkMuted, Ink, AccentDeep, InkDisabled};
    FillRect(Cr, 0, 0, W, H, Hex(Fill[V]));
    FillRect(Cr, 0, 2, 1, H - 4, Hex(LineSoft));
    if (Dots) {
        for (int I = -1; I <= 1; ++I)
            FillCircle(Cr, W / 2.0 + 4 * I + 0.5, H / 2.0 + 0.5, 1.3, Hex(Inks[V]));
    } else
        Chevron(Cr, W / 2.0 + 0.5, H / 2.0 + 0.5, 8, Dir, Hex(Inks[V]), 1.5);
}

// Scroll bar arrow buttons: 0 normal, 1 hover, 2 pressed.
void DrawScrollButton(cairo_t* Cr, int V, int W, int H, TDir Dir) {
    FillRect(Cr, 0, 0, W, H, Hex(0xF1F3F6));
    const std::uint32_t Fill[] = {0xF1F3F6, FaceDeep, LineSoft};
    RoundBox(Cr, 2, 2, W - 4, H - 4, 3, Hex(Fill[V]), Hex(Fill[V]));
    Chevron(Cr, W / 2.0, H / 2.0, 7, Dir, Hex(V == 2 ? AccentDeep : V == 1 ? Ink : InkMuted), 1.5);
}

void DrawThumb(cairo_t* Cr, int V, int W, int H, bool Vertical) {
    FillRect(Cr, 0, 0, W, H, Hex(0xF1F3F6));
    const std::uint32_t Fill[] = {0xC3CAD4, 0xA6AFBC, Accent};
    if (Vertical)
        RoundBox(Cr, 5, 1, W - 10, H - 2, (W - 10) / 2.0, Hex(Fill[V]), Hex(Fill[V]));
    else
        RoundBox(Cr, 1, 5, W - 2, H - 10, (H - 10) / 2.0, Hex(Fill[V]), Hex(Fill[V]));
}

// Check and radio images: 0 checked, 1 unchecked, 2 hover checked, 3 hover unchecked, 4 disabled
// checked, 5 disabled unchecked, 6 grayed, 7 hover grayed.
void DrawCheckImage(cairo_t* Cr, int V, int W, int H, bool Radio) {
    FillRect(Cr, 0, 0, W, H, Hex(Face));
    const bool Checked = V == 0 || V == 2 || V == 4 || V >= 6;
    const bool Disabled = V == 4 || V == 5;
    const bool Hover = V == 2 || V == 3 || V == 7;
    const std::uint32_t Fill = Checked ? (Disabled ? InkDisabled : Hover ? AccentDeep : Accent) : White;
    const std::uint32_t Border = Checked ? Fill : Disabled ? LineSoft : Hover ? Accent : 0x9AA4B2;
    const double R = Radio ? W / 2.0 : 3;
    RoundBox(Cr, 0, 0, W, H, R, Hex(Disabled && !Checked ? 0xF3F5F8 : Fill), Hex(Border), 1.2);
    if (!Checked) return;
    if (V >= 6)
        FillRect(Cr, 3.5, H / 2.0 - 1, W - 7, 2, Hex(White));
    else if (Radio) {
        FillCircle(Cr, W / 2.0, H / 2.0, W * 0.2, Hex(White));
    } else
        Tick(Cr, W / 2.0, H / 2.0 + 0.3, W * 0.58, Hex(White), 1.8);
}

// ---- records --------------------------------------------------------------------------------------

TMemIniFile& EmptyIni() {
    static TMemIniFile Ini("");
    return Ini;
}

// A record with the values a reader gives missing keys, then named and added to the skin's list.
template <class C, class TList, class TCreate>
C& AddRecord(TList& List, TCreate Create, const std::string& Type, const std::string& Name) {
    auto R = Create(Type, Name);
    if (!R) throw std::logic_error("no record type " + Type);
    R->LoadFromFile(&EmptyIni());
    auto& Ref = dynamic_cast<C&>(*R);
    List.push_back(std::move(R));
    return Ref;
}
template <class C> C& AddControl(TspSkinData& S, const std::string& Type, const std::string& Name) {
    return AddRecord<C>(S.CtrlList, CreateSkinControl, Type, Name);
}
template <class C> C& AddObject(TspSkinData& S, const std::string& Type, const std::string& Name) {
    return AddRecord<C>(S.ObjectList, CreateSkinObject, Type, Name);
}

template <class C> void Font(C& R, std::uint32_t Color, bool Bold = false, int Height = kFontHeight) {
    R.FontName = Theme::FontFace;
    R.FontHeight = Height;
    R.FontStyle = Bold ? TFontStyles{fsBold} : TFontStyles{};
    R.FontColor = SkinColor(Color);
}

// Corner points of a look of W x H resized in both directions with corners of C pixels.
void NineSlice(TspDataSkinCustomControl& R, int W, int H, int C) {
    R.LTPoint = {C, C};
    R.RTPoint = {W - C, C};
    R.LBPoint = {C, H - C};
    R.RBPoint = {W - C, H - C};
}
// Resized across only: fixed ends of L and W - Rt pixels.
void Across(TspDataSkinCustomControl& R, int L, int Rt) {
    R.LTPoint = {L, 0};
    R.RTPoint = {Rt, 0};
}
// Resized down only.
void Down(TspDataSkinCustomControl& R, int T, int B) {
    R.LTPoint = {0, T};
    R.LBPoint = {0, B};
}

class TSkinBuilder {
public:
    explicit TSkinBuilder(const std::string& Folder) : FFolder(Folder) { Layout(); }

    void Write(bool MainForm) {
        TspSkinData S(nullptr);
        S.ReadFormInfo(&EmptyIni());
        S.PopupWindow->LoadFromFile(&EmptyIni());
        S.HintWindow->LoadFromFile(&EmptyIni());
        S.SkinColors->LoadFromFile(&EmptyIni());
        S.SkinName = "Vantlor Slate";
        S.SkinAuthor = "Vantlor";
        S.SkinComments = MainForm ? "main window" : "dialogs and controls";
        S.PictureName = kFramePicture;
        S.ActivePictureNames.Add(kControlsPicture);
        S.ActivePictureNames.Add(kFrameButtonsPicture);
        S.ActivePictureNames.Add(kPopupPicture);
        FormInfo(S);
        Colors(S);
        Windows(S);
        Objects(S, MainForm);
        Controls(S);
        const std::string Name = FFolder + (MainForm ? kMainFormSkinFile : kFormSkinFile);
        std::remove(Name.c_str()); // the writer keeps sections it does not write
        S.SaveToFile(Name);
    }

    void Render() {
        DrawFrame(FFolder);
        DrawPopup(FFolder);
        FControls.Render(FFolder);
        FButtons.Render(FFolder);
    }

private:
    // ---- sheets ----
    struct TButtonLook {
        const char* Name;
        int W, H, Corner;
        const TButtonStyle* Style;
        int Look = 0;
    };

    void Layout() {
        for (auto& B : FButtonLooks)
            B.Look = FControls.Add(B.W, B.H, kButtonStates, [&B](cairo_t* Cr, int V, int W, int H) {
                DrawButton(Cr, V, W, H, *B.Style);
            });
        FTopMenu = FControls.Add(148, 9, kButtonStates, [](cairo_t* Cr, int V, int W, int H) {
            DrawButton(Cr, V, W, H, ToolButton);
            const std::uint32_t Ink[] = {InkMuted, AccentDeep, AccentDeep, Accent, InkDisabled};
            Chevron(Cr, W / 2.0, H / 2.0 + 0.5, 7, TDir::Down, Hex(Ink[V]), 1.4);
        });
        for (bool Radio : {false, true}) {
            FCheck[Radio] = FControls.Add(
                14, 14, 8, [Radio](cairo_t* Cr, int V, int W, int H) { DrawCheckImage(Cr, V, W, H, Radio); });
        }
        // The framed boxes' face: plain, and under the pointer or with the focus a soft accent pill, so
        // that a focused box shows where the keyboard is.
        FCheckFace = FControls.Add(100, 20, 2, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            if (V == 1) RoundBox(Cr, 0.5, 0.5, W - 1, H - 1, 4, Hex(AccentSoft), Hex(AccentSoft2));
        });
        FLabel = FControls.Add(40, 21, 1,
                               [](cairo_t* Cr, int, int W, int H) { FillRect(Cr, 0, 0, W, H, Hex(Face)); });
        FStatus = FControls.Add(40, 21, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(FaceDeep));
            FillRect(Cr, 0, 0, W, 1, Hex(Line));
        });
        FPanel = FControls.Add(24, 24, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            RoundBox(Cr, 0, 0, W, H, 4, Hex(Face), Hex(LineSoft));
        });
        FGroup = FControls.Add(60, 48, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            RoundBox(Cr, 0, 0, W, H, 5, Hex(Card), Hex(Line));
            FillRect(Cr, 1, 21, W - 2, 1, Hex(LineSoft));
        });
        for (int T = 0; T < 2; ++T) { // htrackbar (20 high) and htrackbar2 (16 high)
            const int H = T == 0 ? 20 : 16;
            FTrack[T] = FControls.Add(60, H, 1, [](cairo_t* Cr, int, int W, int H) {
                FillRect(Cr, 0, 0, W, H, Hex(Face));
                RoundBox(Cr, 2, H / 2.0 - 2, W - 4, 4, 2, Hex(LineSoft), Hex(LineSoft));
            });
            FThumb[T] = FControls.Add(H - 6, H, 2, [](cairo_t* Cr, int V, int W, int H) {
                FillRect(Cr, 0, 0, W, H, Hex(Face));
                FillRect(Cr, 0, H / 2.0 - 2, W, 4, Hex(LineSoft));
                FillCircle(Cr, W / 2.0, H / 2.0, W / 2.0 - 0.5, Hex(V == 0 ? Accent : AccentDeep));
                FillCircle(Cr, W / 2.0, H / 2.0, W / 2.0 - 3, Hex(White));
            });
        }
        // The bars at rest carry their end buttons: left or top, then right or bottom.
        for (bool Vertical : {true, false}) {
            const int W = Vertical ? kScrollButton : kScrollLength,
                      H = Vertical ? kScrollLength : kScrollButton;
            (Vertical ? FVTrack : FHTrack) =
                FControls.Add(W, H, 1, [Vertical](cairo_t* Cr, int, int W, int H) {
                    FillRect(Cr, 0, 0, W, H, Hex(0xF1F3F6));
                    const TDir Start = Vertical ? TDir::Up : TDir::Left,
                               End = Vertical ? TDir::Down : TDir::Right;
                    DrawAt(Cr, ScrollStartPlace(Vertical),
                           [Start](cairo_t* Cr, int W, int H) { DrawScrollButton(Cr, 0, W, H, Start); });
                    DrawAt(Cr, ScrollEndPlace(Vertical),
                           [End](cairo_t* Cr, int W, int H) { DrawScrollButton(Cr, 0, W, H, End); });
                });
        }
        const TDir Dirs[] = {TDir::Up, TDir::Down, TDir::Left, TDir::Right};
        for (int D = 0; D < 4; ++D) {
            const TDir Dir = Dirs[D];
            FScrollButton[D] = FControls.Add(
                19, 19, 3, [Dir](cairo_t* Cr, int V, int W, int H) { DrawScrollButton(Cr, V, W, H, Dir); });
        }
        FVThumb =
            FControls.Add(19, 30, 3, [](cairo_t* Cr, int V, int W, int H) { DrawThumb(Cr, V, W, H, true); });
        FHThumb =
            FControls.Add(30, 19, 3, [](cairo_t* Cr, int V, int W, int H) { DrawThumb(Cr, V, W, H, false); });
        FField = FControls.Add(kFieldW, kFieldH, 2, DrawField);
        FDotsButton = FControls.Add(19, 19, 4, [](cairo_t* Cr, int V, int W, int H) {
            DrawFieldButton(Cr, V, W, H, TDir::Down, true);
        });
        FComboButton = FControls.Add(
            17, 19, 4, [](cairo_t* Cr, int V, int W, int H) { DrawFieldButton(Cr, V, W, H, TDir::Down); });
        FSpinUp = FControls.Add(
            15, 9, 3, [](cairo_t* Cr, int V, int W, int H) { DrawFieldButton(Cr, V, W, H, TDir::Up); });
        FSpinDown = FControls.Add(
            15, 9, 3, [](cairo_t* Cr, int V, int W, int H) { DrawFieldButton(Cr, V, W, H, TDir::Down); });
        FListFrame = FControls.Add(40, 40, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            RoundBox(Cr, 0, 0, W, H, 3, Hex(White), Hex(Line));
        });
        // List items: normal, selected, focused.
        FItem = FControls.Add(40, 20, 3, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(White));
            if (V == 1) RoundBox(Cr, 1, 1, W - 2, H - 2, 3, Hex(Accent), Hex(Accent));
            if (V == 2) RoundBox(Cr, 1, 1, W - 2, H - 2, 3, Hex(AccentSoft), Hex(AccentSoft2));
        });
        FComboItem = FControls.Add(40, 17, 3, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(White));
            if (V > 0)
                RoundBox(Cr, 0, 1, W, H - 2, 2, Hex(V == 1 ? Accent : AccentSoft),
                         Hex(V == 1 ? Accent : AccentSoft));
        });
        // Tabs: normal, selected, focused, hover.
        FTab = FControls.Add(64, 26, 4, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            const bool Selected = V == 1 || V == 2;
            RoundBox(Cr, 0, Selected ? 0 : 2, W, H + 6, 4,
                     Hex(Selected ? Face
                         : V == 3 ? 0xE9EEF4
                                  : FaceDeep),
                     Hex(Line));
            if (Selected) {
                RoundBox(Cr, 0, 0, W, 4, 2, Hex(Accent), Hex(Accent));
                FillRect(Cr, 0, 2, W, 2, Hex(Accent));
            } else
                FillRect(Cr, 0, H - 1, W, 1, Hex(Line));
        });
        FPage = FControls.Add(40, 40, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            FillRect(Cr, 0, 0, W, H, Hex(Line));
            FillRect(Cr, 1, 1, W - 2, H - 2, Hex(Face));
        });
        for (int D = 0; D < 2; ++D) {
            const TDir Dir = D == 0 ? TDir::Left : TDir::Right;
            FUpDown[D] =
                FControls.Add(kUpDownButton, kUpDownButton, 3, [Dir](cairo_t* Cr, int V, int W, int H) {
                    const std::uint32_t Fill[] = {White, AccentSoft, AccentSoft2};
                    FillRect(Cr, 0, 0, W, H, Hex(Face));
                    RoundBox(Cr, 0, 0, W, H, 3, Hex(Fill[V]), Hex(V == 0 ? Line : Accent));
                    Chevron(Cr, W / 2.0, H / 2.0, 7, Dir, Hex(V == 0 ? InkMuted : AccentDeep), 1.5);
                });
        }
        // The up-down at rest, both buttons side by side as the control shows them: down (left) and up
        // (right). Its description's button rects are inside this piece; the hot and pressed looks are
        // copied over them from the single buttons above.
        FUpDownPair = FControls.Add(2 * kUpDownButton, kUpDownButton, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(Face));
            for (int B = 0; B < 2; ++B) {
                const double X = B * H;
                RoundBox(Cr, X, 0, H, H, 3, Hex(White), Hex(Line));
                Chevron(Cr, X + H / 2.0, H / 2.0, 7, B == 0 ? TDir::Left : TDir::Right, Hex(InkMuted), 1.5);
            }
        });

        // Fields with their buttons at rest, normal and focused: the control's picture carries the
        // resting button, and only the hot, pressed and disabled looks are copied over its place.
        FButtonField = FControls.Add(kFieldW, kFieldH, 2, [](cairo_t* Cr, int V, int W, int H) {
            DrawField(Cr, V, W, H);
            DrawAt(Cr, kEditButtonPlace,
                   [](cairo_t* Cr, int W, int H) { DrawFieldButton(Cr, 0, W, H, TDir::Down, true); });
        });
        FComboField = FControls.Add(kFieldW, kFieldH, 2, [](cairo_t* Cr, int V, int W, int H) {
            DrawField(Cr, V, W, H);
            DrawAt(Cr, kComboButtonPlace,
                   [](cairo_t* Cr, int W, int H) { DrawFieldButton(Cr, 0, W, H, TDir::Down); });
        });
        FSpinField = FControls.Add(kFieldW, kFieldH, 2, [](cairo_t* Cr, int V, int W, int H) {
            DrawField(Cr, V, W, H);
            DrawAt(Cr, kSpinUpPlace,
                   [](cairo_t* Cr, int W, int H) { DrawFieldButton(Cr, 0, W, H, TDir::Up); });
            DrawAt(Cr, kSpinDownPlace,
                   [](cairo_t* Cr, int W, int H) { DrawFieldButton(Cr, 0, W, H, TDir::Down); });
        });

        // Frame buttons on the caption band: normal, hover, pressed, inactive form.
        auto Glyph = [](int Kind) {
            return [Kind](cairo_t* Cr, int V, int W, int H) {
                VerticalGradient(Cr, 0, -kFrameButtonTop, W, kCaptionH, Hex(HeaderTop), Hex(Header));
                const int State = V % 4;
                if (State == 1 || State == 2) {
                    const std::uint32_t Fill =
                        Kind == 0 ? (State == 1 ? Danger : 0xC23A3F) : (State == 1 ? 0x3A475C : 0x4A5870);
                    RoundBox(Cr, 0, 0, W, H, 4, Hex(Fill), Hex(Fill));
                }
                const TRgb Ink = Hex(State == 3 ? HeaderInkDim : HeaderInk);
                const double Cx = W / 2.0, Cy = H / 2.0;
                SetColor(Cr, Ink);
                cairo_set_line_width(Cr, 1.2);
                switch (Kind) {
                case 0:
                    Cross(Cr, Cx, Cy, 8, Ink, 1.4);
                    break;
                case 1: // maximise, then restore in variants 4..7
                    if (V < 4)
                        cairo_rectangle(Cr, Cx - 4.4, Cy - 4.4, 8.8, 8.8);
                    else {
                        cairo_rectangle(Cr, Cx - 4.4, Cy - 2.4, 6.8, 6.8);
                        cairo_move_to(Cr, Cx - 2.4, Cy - 2.4);
                        cairo_line_to(Cr, Cx - 2.4, Cy - 4.4);
                        cairo_line_to(Cr, Cx + 4.4, Cy - 4.4);
                        cairo_line_to(Cr, Cx + 4.4, Cy + 2.4);
                        cairo_line_to(Cr, Cx + 2.4, Cy + 2.4);
                    }
                    cairo_stroke(Cr);
                    break;
                case 2:
                    FillRect(Cr, Cx - 4.5, Cy + 0.5, 9, 1.3, Ink);
                    break;
                default:
                    Chevron(Cr, Cx, Cy + 0.5, 8, TDir::Down, Ink, 1.5);
                    break;
                }
            };
        };
        FClose = FButtons.Add(kFrameButtonW, kFrameButtonH, 4, Glyph(0));
        FMax = FButtons.Add(kFrameButtonW, kFrameButtonH, 8, Glyph(1));
        FMin = FButtons.Add(kFrameButtonW, kFrameButtonH, 4, Glyph(2));
        FSysMenu = FButtons.Add(kFrameButtonW, kFrameButtonH, 4, Glyph(3));
        // Menu items: normal and selected; then the divider, the check, radio and arrow images.
        FMenuItem = FButtons.Add(60, 24, 2, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(White));
            if (V == 1) RoundBox(Cr, 2, 1, W - 4, H - 2, 4, Hex(AccentSoft), Hex(AccentSoft));
        });
        FDivider = FButtons.Add(60, 9, 1, [](cairo_t* Cr, int, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(White));
            FillRect(Cr, 4, H / 2, W - 8, 1, Hex(LineSoft));
        });
        FMenuCheck = FButtons.Add(16, 16, 2, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(V == 0 ? White : AccentSoft));
            Tick(Cr, W / 2.0, H / 2.0, 10, Hex(V == 0 ? Ink : AccentDeep), 1.8);
        });
        FMenuRadio = FButtons.Add(16, 16, 2, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(V == 0 ? White : AccentSoft));
            FillCircle(Cr, W / 2.0, H / 2.0, 3.2, Hex(V == 0 ? Ink : AccentDeep));
        });
        FMenuArrow = FButtons.Add(16, 16, 2, [](cairo_t* Cr, int V, int W, int H) {
            FillRect(Cr, 0, 0, W, H, Hex(V == 0 ? White : AccentSoft));
            Chevron(Cr, W / 2.0, H / 2.0, 8, TDir::Right, Hex(V == 0 ? InkMuted : AccentDeep), 1.5);
        });
    }

    // ---- sections ----
    void FormInfo(TspSkinData& S) {
        S.ClientRect = {kBorder, kCaptionH, kFrameW - kBorder, kFrameH - kBorder};
        S.LTPoint = {kCorner, kCaptionH};
        S.RTPoint = {kFrameW - kCorner, kCaptionH};
        S.LBPoint = {kCorner, kFrameH - kBorder};
        S.RBPoint = {kFrameW - kCorner, kFrameH - kBorder};
        S.HitTestLTPoint = S.LTPoint;
        S.HitTestRTPoint = S.RTPoint;
        S.HitTestLBPoint = S.LBPoint;
        S.HitTestRBPoint = S.RBPoint;
        S.LeftStretch = S.RightStretch = S.TopStretch = S.BottomStretch = false;
        // The frame buttons sit in a row across the caption band, with no buttons rect of their own: the
        // layout then ends the caption object where the buttons begin, so that a press on a button
        // reaches the button instead of starting a window move.
        S.CaptionRect = {kBorder, kFrameButtonTop, kFrameW - kBorder, kFrameButtonTop + kFrameButtonH};
        S.ButtonsRect = {};
        S.ButtonsOffset = kButtonsOffset;
        S.BorderWidth = kBorder;
        S.BGPictureIndex = -1;
        S.FormMinWidth = 0;
        S.AutoRenderingInActiveImage = false;
        S.InActiveEffect = ieBrightness;
    }

    void Colors(TspSkinData& S) {
        auto& C = *S.SkinColors;
        C.cBtnFace = SkinColor(Face);
        C.cBtnText = SkinColor(Ink);
        C.cWindow = SkinColor(White);
        C.cWindowText = SkinColor(Ink);
        C.cHighLight = SkinColor(Accent);
        C.cHighLightText = SkinColor(White);
        C.cBtnHighLight = SkinColor(White);
        C.cBtnShadow = SkinColor(Line);
        C.c3DLight = SkinColor(LineSoft);
        C.c3DDkShadow = SkinColor(0x8C97A8);
    }

    void Windows(TspSkinData& S) {
        auto Corners = [](auto& W) {
            W.LTPoint = {kPopupCorner, kPopupCorner};
            W.RTPoint = {kPopupSize - kPopupCorner, kPopupCorner};
            W.LBPoint = {kPopupCorner, kPopupSize - kPopupCorner};
            W.RBPoint = {kPopupSize - kPopupCorner, kPopupSize - kPopupCorner};
        };
        auto& P = *S.PopupWindow;
        P.WindowPictureIndex = kPopup;
        Corners(P);
        P.ItemsRect = {3, 3, kPopupSize - 3, kPopupSize - 3};
        P.ScrollArrowColor = SkinColor(InkMuted);
        P.ScrollArrowActiveColor = SkinColor(Accent);
        auto& H = *S.HintWindow;
        H.WindowPictureIndex = kPopup;
        Corners(H);
        H.ClientRect = {4, 3, kPopupSize - 4, kPopupSize - 3};
        Font(H, Ink);
    }

    void StdButton(TspSkinData& S, const char* Name, TStdCommand Command, int Look, const char* Hint) {
        auto& B = AddObject<TspDataSkinStdButton>(S, "stdbutton", Name);
        B.Command = Command;
        B.SkinRectInAPicture = true;
        B.ActivePictureIndex = kFrameButtons;
        B.SkinRect = FButtons.Rect(Look, 0);
        B.ActiveSkinRect = FButtons.Rect(Look, 1);
        B.DownRect = FButtons.Rect(Look, 2);
        B.InActiveSkinRect = FButtons.Rect(Look, 3);
        B.Hint = Hint;
        B.Morphing = false;
        B.GlowLayerPictureIndex = -1;
        if (Command == cmMaximize) {
            B.RestoreRect = FButtons.Rect(Look, 4);
            B.RestoreActiveRect = FButtons.Rect(Look, 5);
            B.RestoreDownRect = FButtons.Rect(Look, 6);
            B.RestoreInActiveRect = FButtons.Rect(Look, 7);
            B.RestoreHint = "Restore";
        }
    }

    void Objects(TspSkinData& S, bool MainForm) {
        auto& C = AddObject<TspDataSkinCaption>(S, "caption", "caption");
        // An object grows with the form only when its bottom-right corner lies inside the right-top
        // band, whose bottom edge (the corner line at kCaptionH) is not part of it: the caption ends
        // one row above that line, or it keeps the picture's width and its text room at any size.
        const int CaptionBottom = kCaptionH - 1;
        C.SkinRect = {kBorder, 0, kFrameW - kBorder, CaptionBottom};
        // The text area keeps its right margin as the form grows: leave the frame buttons' room.
        const int Buttons = MainForm ? 4 : 2;
        C.TextRect = {22, 0, RectWidth(C.SkinRect) - Buttons * (kFrameButtonW + kButtonsOffset) - 8,
                      CaptionBottom};
        Font(C, HeaderInkDim, true, 14);
        C.ActiveFontColor = SkinColor(HeaderInk);
        C.Alignment = taLeftJustify;
        C.DefaultCaption = true;
        C.Morphing = false;
        C.GlowLayerPictureIndex = -1;
        StdButton(S, "closebutton", cmClose, FClose, "Close");
        StdButton(S, "sysmenubutton", cmSysMenu, FSysMenu, "Menu");
        if (MainForm) {
            StdButton(S, "maxbutton", cmMaximize, FMax, "Maximize");
            StdButton(S, "minbutton", cmMinimize, FMin, "Minimize");
        }
        auto& M = AddObject<TspDataSkinMenuItem>(S, "menuitem", "menuitem");
        M.ActivePictureIndex = kFrameButtons;
        M.SkinRect = FButtons.Rect(FMenuItem, 0);
        M.ActiveSkinRect = FButtons.Rect(FMenuItem, 1);
        M.DividerRect = FButtons.Rect(FDivider, 0);
        M.DividerLeftOffset = M.DividerRightOffset = 4;
        M.ItemLeftOffset = M.ItemRightOffset = 6;
        M.TextRect = {28, 0, 54, 24};
        M.ImageRect = {6, 4, 22, 20};
        Font(M, Ink);
        M.ActiveFontColor = SkinColor(AccentDeep);
        M.UnEnabledFontColor = SkinColor(InkDisabled);
        M.CheckImageRect = FButtons.Rect(FMenuCheck, 0);
        M.ActiveCheckImageRect = FButtons.Rect(FMenuCheck, 1);
        M.RadioImageRect = FButtons.Rect(FMenuRadio, 0);
        M.ActiveRadioImageRect = FButtons.Rect(FMenuRadio, 1);
        M.ArrowImageRect = FButtons.Rect(FMenuArrow, 0);
        M.ActiveArrowImageRect = FButtons.Rect(FMenuArrow, 1);
        M.Morphing = false;
        M.GlowLayerPictureIndex = -1;
    }

    void Button(TspSkinData& S, const char* Name, int Look, int W, int H, int Corner, bool Bold, int Height) {
        auto& B = AddControl<TspDataSkinButtonControl>(S, "button", Name);
        B.PictureIndex = kControls;
        B.SkinRect = FControls.Rect(Look, kNormal);
        B.ActiveSkinRect = FControls.Rect(Look, kHover);
        B.DownSkinRect = FControls.Rect(Look, kDown);
        B.FocusedSkinRect = FControls.Rect(Look, kFocused);
        B.DisabledSkinRect = FControls.Rect(Look, kDisabled);
        if (Corner > 0) {
            NineSlice(B, W, H, Corner);
            B.ClientRect = {Corner, Corner, W - Corner, H - Corner};
        }
        Font(B, Ink, Bold, Height);
        B.ActiveFontColor = SkinColor(AccentDeep);
        B.DownFontColor = SkinColor(AccentDeep);
        B.DisabledFontColor = SkinColor(InkDisabled);
        B.Morphing = false;
        B.GlowLayerPictureIndex = -1;
        B.GlowLayerMaskPictureIndex = -1;
    }

    // A panel-type record: its frame look, no background picture, the caption on the left.
    TspDataSkinPanelControl& Panel(TspSkinData& S, const char* Name, int Look, std::uint32_t FontColor,
                                   bool Bold) {
        auto& P = AddControl<TspDataSkinPanelControl>(S, "panel", Name);
        P.PictureIndex = kControls;
        P.SkinRect = FControls.Rect(Look, 0);
        P.BGPictureIndex = -1;
        Font(P, FontColor, Bold);
        P.Alignment = taLeftJustify;
        return P;
    }

    template <class C> void CheckImages(C& R, int Look) {
        R.CheckImageRect = FControls.Rect(Look, 0);
        R.UnCheckImageRect = FControls.Rect(Look, 1);
        R.ActiveCheckImageRect = FControls.Rect(Look, 2);
        R.ActiveUnCheckImageRect = FControls.Rect(Look, 3);
        R.UnEnabledCheckImageRect = FControls.Rect(Look, 4);
        R.UnEnabledUnCheckImageRect = FControls.Rect(Look, 5);
        R.GrayedCheckImageRect = FControls.Rect(Look, 6);
        R.ActiveGrayedCheckImageRect = FControls.Rect(Look, 7);
    }

    // The up and down buttons: their places in the control (the resting buttons are part of the
    // control's picture), and the hot and pressed looks copied over them.
    template <class C>
    void UpDownButtons(C& R, int Up, const TRect& UpPlace, int Down, const TRect& DownPlace) {
        R.UpButtonRect = UpPlace;
        R.ActiveUpButtonRect = FControls.Rect(Up, 1);
        R.DownUpButtonRect = FControls.Rect(Up, 2);
        R.DownButtonRect = DownPlace;
        R.ActiveDownButtonRect = FControls.Rect(Down, 1);
        R.DownDownButtonRect = FControls.Rect(Down, 2);
    }

    // One field button: its place in the control, and the hot, pressed and disabled looks.
    template <class C> void FieldButton(C& R, int Look, const TRect& Place) {
        R.ButtonRect = Place;
        R.ActiveButtonRect = FControls.Rect(Look, 1);
        R.DownButtonRect = FControls.Rect(Look, 2);
        R.UnEnabledButtonRect = FControls.Rect(Look, 3);
    }

    // A field drawn from Look (normal and focused) whose text ends at TextRight; the part right of
    // it keeps its size as the control grows.
    template <class C> void Field(C& R, int Look, int TextRight = kFieldW - 4) {
        R.PictureIndex = kControls;
        R.SkinRect = FControls.Rect(Look, 0);
        R.ActiveSkinRect = FControls.Rect(Look, 1);
        Across(R, 4, TextRight);
        R.ClientRect = {4, 3, TextRight, 18};
        Font(R, Ink);
        R.ActiveFontColor = SkinColor(Ink);
        if constexpr (requires { R.DisabledFontColor; }) R.DisabledFontColor = SkinColor(InkDisabled);
    }

    void ScrollBar(TspSkinData& S, const char* Name, bool Vertical) {
        auto& R = AddControl<TspDataSkinScrollBarControl>(S, "scrollbar", Name);
        R.PictureIndex = kControls;
        R.SkinRect = FControls.Rect(Vertical ? FVTrack : FHTrack, 0);
        // The up button raises the position: it is the bottom or right one. The fixed end ends one
        // pixel before it, so that the end button follows the bar's growth.
        const int TrackEnd = kScrollLength - kScrollButton;
        if (Vertical) {
            Down(R, kScrollButton, TrackEnd - 1);
            R.TrackArea = {0, kScrollButton, kScrollButton, TrackEnd};
            UpDownButtons(R, FScrollButton[1], ScrollEndPlace(true), FScrollButton[0],
                          ScrollStartPlace(true));
        } else {
            Across(R, kScrollButton, TrackEnd - 1);
            R.TrackArea = {kScrollButton, 0, TrackEnd, kScrollButton};
            UpDownButtons(R, FScrollButton[3], ScrollEndPlace(false), FScrollButton[2],
                          ScrollStartPlace(false));
        }
        const int Thumb = Vertical ? FVThumb : FHThumb;
        R.ThumbRect = FControls.Rect(Thumb, 0);
        R.ActiveThumbRect = FControls.Rect(Thumb, 1);
        R.DownThumbRect = FControls.Rect(Thumb, 2);
        R.ThumbOffset1 = R.ThumbOffset2 = 6;
    }

    void Controls(TspSkinData& S) {
        for (const auto& B : FButtonLooks)
            Button(S, B.Name, B.Look, B.W, B.H, B.Corner, std::string(B.Name) == "TopButton", kFontHeight);
        // A fixed-size strip under each top button: no corner points, so it keeps its look's size.
        Button(S, "TopMenuButton", FTopMenu, 148, 9, 0, false, kFontHeight);
        for (bool Radio : {false, true}) {
            auto& R =
                AddControl<TspDataSkinCheckRadioControl>(S, "checkradio", Radio ? "radiobox" : "checkbox");
            R.PictureIndex = kControls;
            R.SkinRect = FControls.Rect(FCheckFace, 0);
            R.ActiveSkinRect = FControls.Rect(FCheckFace, 1);
            Across(R, 20, 96);
            R.ClientRect = {20, 0, 96, 20};
            R.CheckImageArea = {3, 3, 17, 17};
            R.TextArea = {22, 0, 98, 20};
            CheckImages(R, FCheck[Radio]);
            Font(R, Ink);
            R.ActiveFontColor = SkinColor(Ink);
            R.UnEnabledFontColor = SkinColor(InkDisabled);
            R.FrameFontColor = SkinColor(Ink);
            R.Morphing = false;
        }
        {
            auto& L = AddControl<TspDataSkinStdLabelControl>(S, "stdlabel", "stdlabel");
            L.PictureIndex = -1;
            Font(L, Ink);
            L.ActiveFontColor = SkinColor(Accent);
        }
        for (const char* Name : {"label", "statuspanel"}) {
            auto& L = AddControl<TspDataSkinLabelControl>(S, "label", Name);
            const bool Status = std::string(Name) == "statuspanel";
            L.PictureIndex = kControls;
            L.SkinRect = FControls.Rect(Status ? FStatus : FLabel, 0);
            Across(L, 4, 36);
            L.ClientRect = {4, Status ? 1 : 0, 36, 21};
            Font(L, Status ? InkMuted : Ink);
        }
        {
            auto& P = Panel(S, "panel", FPanel, Ink, true);
            NineSlice(P, 24, 24, 5);
            // Inside the rounded corners' shading, so that the tiled client is one flat colour.
            P.ClientRect = {2, 2, 22, 22};
        }
        {
            auto& G = Panel(S, "groupbox", FGroup, Ink, true);
            G.LTPoint = {8, 23};
            G.RTPoint = {52, 23};
            G.LBPoint = {8, 42};
            G.RBPoint = {52, 42};
            G.ClientRect = {4, 24, 56, 44};
            // From the left-top corner area to the right-top one, so that the caption widens with the
            // box; wholly between them it would keep the skin image's width and cut the text.
            G.CaptionRect = {6, 2, 54, 20};
        }
        {
            auto& P = Panel(S, "statusbar", FStatus, InkMuted, false);
            Across(P, 4, 36);
            P.ClientRect = {2, 1, 38, 21};
        }
        {
            auto& B = AddControl<TspDataSkinBevel>(S, "bevel", "bevel");
            B.LightColor = SkinColor(White);
            B.DarkColor = SkinColor(Line);
        }
        for (int T = 0; T < 2; ++T) {
            auto& R =
                AddControl<TspDataSkinTrackBarControl>(S, "trackbar", T == 0 ? "htrackbar" : "htrackbar2");
            const int H = T == 0 ? 20 : 16;
            R.PictureIndex = kControls;
            R.SkinRect = FControls.Rect(FTrack[T], 0);
            Across(R, 8, 52);
            R.TrackArea = {2, 0, 58, H};
            R.ButtonRect = FControls.Rect(FThumb[T], 0);
            R.ActiveButtonRect = FControls.Rect(FThumb[T], 1);
        }
        ScrollBar(S, "vscrollbar", true);
        ScrollBar(S, "hscrollbar", false);
        ScrollBar(S, "bothhscrollbar", false);
        {
            auto& E = AddControl<TspDataSkinEditControl>(S, "edit", "edit");
            Field(E, FField);
        }
        {
            auto& E = AddControl<TspDataSkinEditControl>(S, "edit", "buttonedit");
            Field(E, FButtonField, kEditTextRight);
            FieldButton(E, FDotsButton, kEditButtonPlace);
        }
        {
            auto& E = AddControl<TspDataSkinSpinEditControl>(S, "spinedit", "spinedit");
            Field(E, FSpinField, kSpinTextRight);
            UpDownButtons(E, FSpinUp, kSpinUpPlace, FSpinDown, kSpinDownPlace);
        }
        {
            auto& L = AddControl<TspDataSkinListBox>(S, "listbox", "listbox");
            L.PictureIndex = kControls;
            L.SkinRect = FControls.Rect(FListFrame, 0);
            NineSlice(L, 40, 40, 4);
            L.ClientRect = {2, 2, 38, 38};
            L.ItemRect = FControls.Rect(FItem, 0);
            L.ActiveItemRect = FControls.Rect(FItem, 1);
            L.FocusItemRect = FControls.Rect(FItem, 2);
            L.ItemLeftOffset = L.ItemRightOffset = 4;
            L.ItemTextRect = {6, 0, 34, 20};
            Font(L, Ink);
            L.ActiveFontColor = SkinColor(White);
            L.FocusFontColor = SkinColor(Ink);
            L.VScrollBarName = "vscrollbar";
            L.HScrollBarName = "hscrollbar";
            L.BothHScrollBarName = "bothhscrollbar";
        }
        {
            auto& C = AddControl<TspDataSkinComboBox>(S, "combobox", "combobox");
            Field(C, FComboField, kComboTextRight);
            FieldButton(C, FComboButton, kComboButtonPlace);
            C.ItemRect = FControls.Rect(FComboItem, 0);
            C.ActiveItemRect = FControls.Rect(FComboItem, 1);
            C.FocusItemRect = FControls.Rect(FComboItem, 2);
            C.ItemLeftOffset = C.ItemRightOffset = 3;
            C.ItemTextRect = {4, 0, 36, 17};
            C.FocusFontColor = SkinColor(Ink);
            C.ActiveFontColor = SkinColor(White);
            C.ListBoxName = "listbox";
        }
        {
            auto& V = AddControl<TspDataSkinListView>(S, "listview", "listview");
            Font(V, Ink);
            V.BGColor = SkinColor(White);
        }
        {
            auto& T = AddControl<TspDataSkinTabControl>(S, "tab", "tab");
            T.PictureIndex = kControls;
            T.SkinRect = FControls.Rect(FPage, 0);
            T.LTPoint = {4, 4};
            T.RTPoint = {36, 4};
            T.LBPoint = {4, 36};
            T.RBPoint = {36, 36};
            T.ClientRect = {1, 1, 39, 39};
            T.BGPictureIndex = -1;
            T.TabRect = FControls.Rect(FTab, 0);
            T.ActiveTabRect = FControls.Rect(FTab, 1);
            T.FocusTabRect = FControls.Rect(FTab, 2);
            T.MouseInTabRect = FControls.Rect(FTab, 3);
            T.TabLeftOffset = T.TabRightOffset = 6;
            Font(T, InkMuted);
            T.ActiveFontColor = SkinColor(Ink);
            T.FocusFontColor = SkinColor(Ink);
            T.MouseInFontColor = SkinColor(Ink);
            T.UpDown = "hupdown";
        }
        {
            auto& U = AddControl<TspDataSkinUpDownControl>(S, "updown", "hupdown");
            U.PictureIndex = kControls;
            U.SkinRect = FControls.Rect(FUpDownPair, 0);
            UpDownButtons(U, FUpDown[1], {kUpDownButton, 0, 2 * kUpDownButton, kUpDownButton}, FUpDown[0],
                          {0, 0, kUpDownButton, kUpDownButton});
        }
    }

    std::string FFolder;
    TSheet FControls{kControlsPicture, Face};
    TSheet FButtons{kFrameButtonsPicture, White};
    // Push-button looks at the sizes the forms give them; corners stay fixed, the middles tile.
    TButtonLook FButtonLooks[6] = {
        {"button", 75, 25, 6, &DialogButton},   {"MyButton", 90, 33, 6, &DialogButton},
        {"toolbutton", 24, 22, 4, &ToolButton}, {"resizebutton", 24, 21, 5, &DialogButton},
        {"TopButton", 148, 50, 8, &TileButton}, {"FormatButton", 100, 70, 8, &TileButton},
    };
    int FTopMenu = 0, FCheck[2] = {}, FCheckFace = 0, FLabel = 0, FStatus = 0, FPanel = 0, FGroup = 0;
    int FTrack[2] = {}, FThumb[2] = {}, FVTrack = 0, FHTrack = 0, FScrollButton[4] = {}, FVThumb = 0,
        FHThumb = 0;
    int FField = 0, FDotsButton = 0, FComboButton = 0, FSpinUp = 0, FSpinDown = 0, FListFrame = 0, FItem = 0;
    int FComboItem = 0, FTab = 0, FPage = 0, FUpDown[2] = {}, FUpDownPair = 0;
    int FButtonField = 0, FComboField = 0, FSpinField = 0;
    int FClose = 0, FMax = 0, FMin = 0, FSysMenu = 0, FMenuItem = 0, FDivider = 0, FMenuCheck = 0;
    int FMenuRadio = 0, FMenuArrow = 0;
};

} // namespace

void WriteSkins(const std::string& SkinFolder) {
    TSkinBuilder B(SkinFolder);
    B.Render();
    B.Write(false);
    B.Write(true);
}
