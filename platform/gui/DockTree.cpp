// TDockTree: zones of docked controls, their grabbers and close buttons, and the drop rectangle.
#include "platform/gui/DockTree.h"
#include "platform/gui/ControlsInternal.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>

using namespace win;

namespace {

// How the children of a zone share its room: one above the other, or side by side.
enum class TSplit { None, Rows, Columns };

// A new zone's share when it is added at the edge of a row or column of equals.
constexpr std::int64_t kWholeShare = 1 << 20;

// Half of R on the Align side (all of it for alNone and alClient).
TRect HalfOn(TRect R, TAlign Align) {
    // An odd size gives its spare pixel to the right or bottom half: a width of 101 splits into 50
    // and 51, with no gap between them.
    switch (Align) {
    case alLeft:
        R.Right = R.Left + R.Width() / 2;
        break;
    case alRight:
        R.Left += R.Width() / 2;
        break;
    case alTop:
        R.Bottom = R.Top + R.Height() / 2;
        break;
    case alBottom:
        R.Top += R.Height() / 2;
        break;
    default:
        break;
    }
    return R;
}

} // namespace

// A leaf holds one control; a split shares its room among its children by their shares.
struct TDockTree::TZone {
    // Not owned. A leaf has a control and no children; a split has children and a null Control.
    TControl* Control = nullptr;
    TSplit Split = TSplit::None;
    // A weight that counts only against the shares of the shown siblings, not a size in pixels.
    std::int64_t Share = kWholeShare;
    TZone* Parent = nullptr;
    std::vector<std::unique_ptr<TZone>> Children;

    // Whether any control below is shown (a zone of hidden controls takes no room).
    bool Shown() const {
        // A hidden control keeps its zone and share in the tree, so showing it again brings back
        // its place at the next layout.
        if (Control) return Control->Visible();
        return std::any_of(Children.begin(), Children.end(), [](const auto& C) { return C->Shown(); });
    }
};

TDockTree::TDockTree(TWinControl* DockSite) : FDockSite(DockSite) {
    if (FDockSite->ComponentState().Contains(csDesigning)) return;
    // The old procedure is saved before it is replaced, since WindowProcHook passes unhandled
    // messages on to it.
    FOldWndProc = FDockSite->WindowProc;
    FDockSite->WindowProc = [this](TMessage& M) { WindowProcHook(M); };
    FHooked = true;
}

TDockTree::~TDockTree() {
    // The installed procedure holds a pointer to this tree, so it must be taken out while the site
    // still exists.
    if (FHooked) FDockSite->WindowProc = FOldWndProc;
}

TDockTree::TZone* TDockTree::FindZone(TZone* Zone, TControl* Control) const {
    if (!Zone) return nullptr;
    if (Zone->Control == Control) return Zone;
    for (auto& C : Zone->Children)
        if (TZone* Found = FindZone(C.get(), Control)) return Found;
    return nullptr;
}

bool TDockTree::Contains(TControl* Control) const {
    // Splits carry a null Control, so a search for null could match one; the test comes first.
    return Control && FindZone(FTopZone.get(), Control);
}

// The new zone inherits the old one's parent and share, so the zones around it keep their sizes.
// The swap leaves the old zone in the parameter, which is returned: the caller either places it
// elsewhere or lets it be destroyed.
std::unique_ptr<TDockTree::TZone> TDockTree::Replace(TZone* Old, std::unique_ptr<TZone> Zone) {
    Zone->Parent = Old->Parent;
    Zone->Share = Old->Share;
    if (!Old->Parent) {
        std::swap(FTopZone, Zone);
        return Zone;
    }
    for (auto& C : Old->Parent->Children)
        if (C.get() == Old) {
            std::swap(C, Zone);
            break;
        }
    return Zone;
}

void TDockTree::InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) {
    // A control that is docked again loses its old zone first, so it never has two. FResetting
    // holds back the layout in RemoveControl, leaving the one at the end.
    if (Contains(Control)) {
        FResetting = true; // the layout follows below
        RemoveControl(Control);
        FResetting = false;
    }
    auto Leaf = std::make_unique<TZone>();
    Leaf->Control = Control;
    // Any alignment other than left or right stacks in rows; alNone and alClient go after, like
    // alBottom.
    const TSplit Want = InsertAt == alLeft || InsertAt == alRight ? TSplit::Columns : TSplit::Rows;
    const bool Before = InsertAt == alLeft || InsertAt == alTop;
    // Null when there is no DropCtl, when it is the control itself, or when it has no zone here.
    // The whole site is then the target.
    TZone* Target = DropCtl && DropCtl != Control ? FindZone(FTopZone.get(), DropCtl) : nullptr;
    if (!FTopZone) {
        FTopZone = std::move(Leaf);
    } else if (!Target && FTopZone->Split == Want) {
        // At the edge of the whole site, as an equal of the zones already there.
        std::int64_t Sum = 0;
        for (auto& C : FTopZone->Children)
            Sum += C->Share;
        // The newcomer gets the average share: beside shares of 2 and 4 it gets 3 of 9, a third of
        // the room. The list can't be empty, because a split left with one child is dissolved in
        // RemoveControl.
        Leaf->Share = Sum / static_cast<std::int64_t>(FTopZone->Children.size());
        Leaf->Parent = FTopZone.get();
        auto& List = FTopZone->Children;
        List.insert(Before ? List.begin() : List.end(), std::move(Leaf));
    } else {
        if (!Target) Target = FTopZone.get();
        TZone* Parent = Target->Parent;
        if (Parent && Parent->Split == Want) {
            // Beside the target in its row or column, taking half of its room.
            Leaf->Share = Target->Share / 2;
            Target->Share -= Leaf->Share;
            Leaf->Parent = Parent;
            auto& List = Parent->Children;
            auto It =
                std::find_if(List.begin(), List.end(), [Target](const auto& C) { return C.get() == Target; });
            List.insert(Before ? It : It + 1, std::move(Leaf));
        } else {
            // The target's room is split in two between it and the new zone.
            auto Split = std::make_unique<TZone>();
            Split->Split = Want;
            // Split is moved away in the next step; the plain pointer stays good because the zone
            // itself doesn't move.
            TZone* Node = Split.get();
            std::unique_ptr<TZone> Old = Replace(Target, std::move(Split));
            // Replace has already given the target's former share to the split. Inside it the two
            // start as equals.
            Old->Share = Leaf->Share = kWholeShare;
            Old->Parent = Leaf->Parent = Node;
            Node->Children.push_back(Before ? std::move(Leaf) : std::move(Old));
            Node->Children.push_back(Before ? std::move(Old) : std::move(Leaf));
        }
    }
    // The site's area is the same as before, so without Force the new tree would not be laid out.
    ResetBounds(true);
}

void TDockTree::RemoveControl(TControl* Control) {
    TZone* Zone = FindZone(FTopZone.get(), Control);
    if (!Zone) return;
    // A held close button must not act on a control that has left.
    if (FClosing == Control) FClosing = nullptr;
    TZone* Parent = Zone->Parent;
    if (!Parent) {
        FTopZone.reset();
    } else {
        auto& List = Parent->Children;
        // The remaining shares stay as they are; Layout divides by their smaller sum, so the
        // neighbours grow in proportion.
        List.erase(std::find_if(List.begin(), List.end(), [Zone](const auto& C) { return C.get() == Zone; }));
        if (List.size() == 1) {
            // A split of one zone: that zone takes the split's place.
            std::unique_ptr<TZone> Only = std::move(List.front());
            List.clear();
            for (auto& C : Only->Children)
                C->Parent = Only.get();
            Replace(Parent, std::move(Only));
        }
    }
    // Done even when the layout is held back, so hit tests and painting no longer meet this
    // control.
    std::erase_if(FZones, [Control](const auto& Z) { return Z.first == Control; });
    if (!FResetting) ResetBounds(true);
}

// Walks the tree from the top, cutting each split's rectangle along one axis and adding an entry
// to FZones for each visible leaf.
void TDockTree::Layout(const TZone& Zone, const TRect& R) {
    if (Zone.Control) {
        if (Zone.Control->Visible()) FZones.emplace_back(Zone.Control, R);
        return;
    }
    std::int64_t Total = 0;
    for (auto& C : Zone.Children)
        if (C->Shown()) Total += C->Share;
    // With nothing shown below there is no room to share, and the divisions need a total above
    // zero.
    if (Total <= 0) return;
    const bool Columns = Zone.Split == TSplit::Columns;
    const int Start = Columns ? R.Left : R.Top;
    const std::int64_t Extent = Columns ? R.Width() : R.Height();
    std::int64_t Before = 0;
    for (auto& C : Zone.Children) {
        if (!C->Shown()) continue;
        // Both edges come from running sums, so neighbours meet exactly and rounding never adds
        // up. Three equal shares of 100 pixels have edges 0, 33, 66 and 100. The product needs 64
        // bits: 2048 pixels times one whole share is already too large for an int.
        const int From = Start + static_cast<int>(Extent * Before / Total);
        Before += C->Share;
        const int To = Start + static_cast<int>(Extent * Before / Total);
        Layout(*C, Columns ? TRect(From, R.Top, To, R.Bottom) : TRect(R.Left, From, R.Right, To));
    }
}

void TDockTree::ResetBounds(bool Force) {
    // Moving the clients below may lead back here; a nested call would clear FZones while it is
    // being walked.
    if (FResetting || FDockSite->ComponentState().Contains(csDestroying)) return;
    TRect R = FDockSite->ClientRect();
    FDockSite->AdjustClientRect(R);
    if (!Force && R == FOldRect) return;
    FOldRect = R;
    FZones.clear();
    if (FTopZone) Layout(*FTopZone, R);
    FResetting = true;
    for (auto& [Control, Zone] : FZones) {
        // FZones keeps the full zone with its grabber; only this copy is cut down to the control's
        // bounds.
        TRect B = Zone;
        AdjustDockRect(Control, B);
        Control->SetBoundsRect(B);
    }
    FResetting = false;
    // The grabbers are painted on the site itself, so it must be redrawn after zones move.
    FDockSite->Invalidate();
}

TRect TDockTree::ZoneRect(TControl* Control) const {
    for (auto& [C, Zone] : FZones)
        if (C == Control) return Zone;
    return TRect();
}

TControl* TDockTree::ClientAt(TPoint P) const {
    for (auto& [C, Zone] : FZones)
        if (gui_detail::ContainsPoint(Zone, P)) return C;
    return nullptr;
}

void TDockTree::PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) {
    const bool Others =
        std::any_of(FZones.begin(), FZones.end(), [Client](const auto& Z) { return Z.first != Client; });
    TRect R;
    // A hidden or unknown DropCtl has an empty zone, and the whole client area is used instead.
    if (DropCtl && DropCtl != Client && ZoneRect(DropCtl).Width() > 0)
        R = HalfOn(ZoneRect(DropCtl), DropAlign);
    else {
        R = TRect(0, 0, FDockSite->ClientWidth(), FDockSite->ClientHeight());
        if (Others) R = HalfOn(R, DropAlign);
    }
    // The rectangle is in client coordinates up to here; adding the site's screen origin makes it
    // a screen rectangle.
    const TPoint Origin = FDockSite->ClientToScreen(TPoint(0, 0));
    DockRect = TRect(R.Left + Origin.X, R.Top + Origin.Y, R.Right + Origin.X, R.Bottom + Origin.Y);
}

void TDockTree::AdjustDockRect(TControl*, TRect& ARect) {
    ARect.Top += FGrabberSize;
}

TRect TDockTree::CloseButtonRect(TControl*, const TRect& ARect) {
    // Lies at the right end of the grabber with a pixel to spare: a zone of 0, 0, 100, 80 and a
    // grabber of 12 give 88, 1, 99, 11.
    return TRect(ARect.Right - FGrabberSize, ARect.Top + 1, ARect.Right - 1, ARect.Top + FGrabberSize - 1);
}

void TDockTree::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
    HDC DC = Canvas->Handle();
    // Two raised lines along the grabber, left of its close button.
    const int Bottom = ARect.Top + FGrabberSize;
    const int Right = ARect.Right - FGrabberSize;
    for (int I = 0; I < 2; ++I) {
        RECT L{ARect.Left + 2, ARect.Top + 2 + 3 * I, Right - 2, ARect.Top + 5 + 3 * I};
        // A line that would run past the grabber is left out. A size of 12 has room for both,
        // ending at 5 and 8; a size of 6 only for the first.
        if (L.bottom <= Bottom) DrawEdge(DC, &L, BDR_RAISEDINNER, BF_RECT);
    }
    const TRect B = CloseButtonRect(Control, ARect);
    RECT Close{B.Left, B.Top, B.Right, B.Bottom};
    DrawFrameControl(DC, &Close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
}

void TDockTree::PaintSite(HDC DC) {
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    // Visibility is tested again, as a control may have been hidden since the last layout.
    for (auto& [Control, Zone] : FZones)
        if (Control->Visible()) PaintDockFrame(&Canvas, Control, Zone);
    // The DC belongs to the caller, so the canvas gives it up before it is destroyed.
    Canvas.SetHandle(nullptr);
}

TControl* TDockTree::GrabberAt(TPoint P) {
    for (auto& [Control, Zone] : FZones) {
        if (!gui_detail::ContainsPoint(Zone, P)) continue;
        // The grabber is whatever part of the zone AdjustDockRect takes away, so a subclass that
        // moves it there moves the hit test too.
        TRect Inner = Zone;
        AdjustDockRect(Control, Inner);
        return gui_detail::ContainsPoint(Inner, P) ? nullptr : Control;
    }
    return nullptr;
}

void TDockTree::WindowProcHook(TMessage& Message) {
    const TPoint P = LParamToPoint(Message.LParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        if (TControl* Control = GrabberAt(P)) {
            if (gui_detail::ContainsPoint(CloseButtonRect(Control, ZoneRect(Control)), P)) {
                // The button closes the client when it is let go over it.
                FClosing = Control;
                // With the capture the site also gets the release when the pointer has left the
                // button or the window.
                SetCapture(FDockSite->Handle());
            } else {
                // A grabber drags its client out of the site (or to another place in it).
                POINT S{P.X, P.Y};
                win::ClientToScreen(FDockSite->Handle(), &S);
                gui_detail::GMousePos = S;
                gui_detail::BeginDockDrag(Control);
            }
            return;
        }
        break;
    case WM_LBUTTONUP:
        if (TControl* Control = FClosing) {
            // Cleared before the calls below, so messages they cause find no button held.
            FClosing = nullptr;
            ReleaseCapture();
            // Letting go anywhere but on the same control's button cancels the close.
            if (GrabberAt(P) == Control &&
                gui_detail::ContainsPoint(CloseButtonRect(Control, ZoneRect(Control)), P))
                Control->Hide();
            return;
        }
        break;
    default:
        break;
    }
    FOldWndProc(Message);
}
