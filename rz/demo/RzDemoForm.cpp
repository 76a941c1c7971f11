/*
 * Assembles a sample window from nested panels, a splitter and group boxes, and returns pointers
 * to the parts a caller may want to drive. The file's small helpers create, place and parent each
 * control in one step. Construction runs from the outside in, because a control needs its parent
 * first: heading and footer claim their strips, the splitter takes what is left, and its panes
 * receive the panels that carry the groups.
 */
#include "rz/demo/RzDemoForm.h"

namespace {

constexpr int kHeadingHeight = 48;
constexpr int kFooterHeight = 41;
// TColor keeps blue in the highest of its three bytes, so A0 is blue, 50 green and 20 red.
constexpr TColor kHeadingStart = static_cast<TColor>(0xA05020); // RGB(32, 80, 160)
constexpr TColor kHeadingStop = static_cast<TColor>(0xF0D0B0);  // RGB(176, 208, 240)

// The parent is also the owner, so freeing the form frees the whole tree. For an aligned control
// the rectangle is mostly a starting size: top and bottom alignment keep its height, and client
// alignment replaces it altogether.
template <class T> T* Place(TWinControl* Parent, TAlign Align, TRect Bounds) {
    auto* C = new T(Parent);
    C->SetBoundsRect(Bounds);
    C->SetAlign(Align);
    C->SetParent(Parent);
    return C;
}

TRzLabel* Label(TWinControl* Parent, int X, int Y, const char* Caption, bool Bold, TTextStyle Style) {
    auto* L = Place<TRzLabel>(Parent, alNone, Rect(X, Y, X + 200, Y + 16));
    L->SetCaption(Caption);
    if (Bold) L->Font()->SetStyle(TFontStyles{fsBold});
    L->SetTextStyle(Style);
    return L;
}

// Label positions are relative to the group box, so both captions move with it.
TRzGroupBox* Group(TWinControl* Parent, TRect Bounds, const char* Caption, const char* Bold,
                   const char* Recessed) {
    auto* G = Place<TRzGroupBox>(Parent, alNone, Bounds);
    G->SetCaption(Caption);
    G->SetParentColor(true);
    Label(G, 12, 24, Bold, true, tsNormal);
    Label(G, 12, 48, Recessed, false, tsRecessed);
    return G;
}

} // namespace

// The pointers in the result own nothing; they stay valid as long as the form that Owner holds.
TRzDemo BuildRzDemoForm(TComponent* Owner) {
    TRzDemo D;
    D.Form = new TForm(Owner);
    D.Form->SetCaption("Component library demo");
    D.Form->SetBorderStyle(bsSingle);
    D.Form->SetLeft(0);
    D.Form->SetTop(0);
    D.Form->SetClientWidth(kRzDemoClientWidth);
    D.Form->SetClientHeight(kRzDemoClientHeight);

    D.Heading = Place<TRzPanel>(D.Form, alTop, Rect(0, 0, kRzDemoClientWidth, kHeadingHeight));
    D.Heading->SetCaption("Component library");
    D.Heading->Font()->SetStyle(TFontStyles{fsBold});
    D.Heading->Font()->SetColor(clWhite);
    D.Heading->SetAlignment(taLeftJustify);
    D.Heading->SetBorderOuter(fsNone);
    D.Heading->SetGradientColorStart(kHeadingStart);
    D.Heading->SetGradientColorStop(kHeadingStop);
    D.Heading->SetGradientDirection(gdVerticalEnd);
    D.Heading->SetUseGradients(true);

    D.Footer = Place<TRzPanel>(D.Form, alBottom, Rect(0, 0, kRzDemoClientWidth, kFooterHeight));
    D.Footer->SetBorderOuter(fsGroove);
    D.Footer->SetBorderSides(TSides{sdTop});
    D.Footer->SetCaption("Ready");

    // Fills the space between the strips, 560 - 48 - 41 = 471 pixels high; the rectangle given
    // here is a placeholder.
    D.Splitter = Place<TRzSplitter>(D.Form, alClient, Rect(0, 0, 200, 100));
    D.Splitter->SetSplitterWidth(7);
    D.Splitter->SetPercentMin(50);
    D.Splitter->SetPercentMax(70);
    D.Splitter->SetUsePercent(true);
    // Puts the bar at roughly 442 of the 790 pixels, which leaves room for the left groups, whose
    // right edge is at 420.
    D.Splitter->SetPercent(56);
    D.Splitter->SetHotSpotVisible(true);
    D.Splitter->SetHotSpotDirection(hsdMax);
    D.Splitter->SetHotSpotSizePercent(10);

    // Parented to the splitter's pane and not to the form, so the panel follows the bar when it
    // moves.
    D.Left = Place<TRzPanel>(D.Splitter->UpperLeftPane(), alClient, Rect(0, 0, 10, 10));
    D.Left->SetBorderOuter(fsFlat);
    D.Left->SetBorderWidth(4);
    D.Right = Place<TRzPanel>(D.Splitter->LowerRightPane(), alClient, Rect(0, 0, 10, 10));
    D.Right->SetBorderOuter(fsLowered);
    D.Right->SetBorderWidth(4);

    D.Video = Group(D.Left, Rect(8, 8, 420, 108), "&Video", "Frame rate", "Keep the source's rate");
    D.Output = Group(D.Left, Rect(8, 120, 420, 220), "Output", "Folder", "Beside the source file");
    D.Output->SetGroupBoxStyle(gsStandard);
    D.Audio = Group(D.Right, Rect(8, 8, 320, 108), "&Audio", "Bit rate", "Variable");
    D.Audio->SetGroupBoxStyle(gsTopLine);
    return D;
}
