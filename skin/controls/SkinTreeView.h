#pragma once
// The platform's tree view made to fit a skinned window: colours and font from a "treeview"
// description, its native frame and bars hidden and replaced by two attached skinned scroll bars kept
// in step with the native scroll state (the list view's way of attaching them, SkinScrollBarHost.h).

#include "skin/bases/SkinClient.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/controls/SkinViewLook.h"

#include "platform/gui/TreeView.h"

#include <cstdint>
#include <memory>
#include <string>

class TspSkinData;
class TspSkinScrollBar;

class TspSkinCustomTreeView : public TCustomTreeView, public TspSkinClient {
public:
    explicit TspSkinCustomTreeView(TComponent* AOwner);
    ~TspSkinCustomTreeView() override;

    TspSkinData* SkinData() const override { return FLook.SkinData(); }
    void SetSkinData(TspSkinData* Value) override;
    std::string SkinDataName = "treeview";
    TFont* DefaultFont() const { return FLook.DefaultFont(); }
    void SetDefaultFont(TFont* Value) { FLook.SetDefaultFont(Value); }
    TColor DefaultColor() const { return FLook.DefaultColor(); }
    void SetDefaultColor(TColor Value) { FLook.SetDefaultColor(Value); }
    bool UseSkinFont = true;
    TspSkinScrollBar* VScrollBar() const { return FBars.Bar(sbVertical); }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* HScrollBar() const { return FBars.Bar(sbHorizontal); }
    void SetHScrollBar(TspSkinScrollBar* Value);

    // Re-reads the look and pushes the scroll state again.
    void ChangeSkinData() override;
    // Shows, hides and fills the attached bars from the native scroll state.
    void UpDateScrollBars();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change(TTreeNode* Node) override;

private:
    void BarScroll(TScrollBarKind Kind);
    // The node shown in visible row Row (rows count expanded nodes in tree order), or the last row's.
    TTreeNode* NodeOfRow(std::int64_t Row);

    TspViewLook FLook;
    TspScrollBarHost FBars;
    bool FLoadingState = false;
};

// Publishes the properties of the skinned tree view; it has no behaviour of its own.
class TspSkinTreeView : public TspSkinCustomTreeView {
public:
    using TspSkinCustomTreeView::TspSkinCustomTreeView;
};

// Registers the skinned tree view with the skin walk's class registry.
void InstallSkinTreeViews();
