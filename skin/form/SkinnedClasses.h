#pragma once
// The skinned controls that derive from the class library's own controls (edits, memos, labels,
// trees, lists, headers, bars, splitters, bevels, page and tab controls) cannot share the skinned
// control bases, so skin changes reach them by their class. Each such class registers here what the
// skin walks need of it; a class not registered is passed over like any platform control.

#include "skin/bases/SkinClient.h"

#include <functional>
#include <span>
#include <type_traits>

class TControl;
class TspSkinData;

enum class TspSkinnedClass {
    PageControl,
    TabControl,
    CustomEdit,
    Memo,
    Memo2,
    LinkLabel,
    ButtonLabel,
    StdLabel,
    TextLabel,
    CustomTreeView,
    CustomListView,
    HeaderControl,
    ControlBar,
    Splitter,
    Bevel,
    RichEdit,
    CoolBar,
};
constexpr int kSkinnedClassCount = static_cast<int>(TspSkinnedClass::CoolBar) + 1;

struct TspSkinnedClassOps {
    std::function<bool(TControl*)> Is;
    std::function<TspSkinData*(TControl*)> SkinData;
    std::function<void(TControl*)> ChangeSkinData;
    std::function<void(TControl*, TspSkinData*)> SetSkinData;
};

class TspSkinnedClasses {
public:
    // T answers the skin-client interface (or, until it does, SkinData(), ChangeSkinData() and
    // SetSkinData(TspSkinData*) of its own).
    template <class T> static void Register(TspSkinnedClass Kind) {
        Set(Kind, TspSkinnedClassOps{
                      [](TControl* C) { return dynamic_cast<T*>(C) != nullptr; },
                      [](TControl* C) { return Client<T>(C)->SkinData(); },
                      [](TControl* C) { Client<T>(C)->ChangeSkinData(); },
                      [](TControl* C, TspSkinData* S) { Client<T>(C)->SetSkinData(S); },
                  });
    }
    static void Set(TspSkinnedClass Kind, TspSkinnedClassOps Ops);
    static void Unregister(TspSkinnedClass Kind);
    // The operations of the first class in Order that is registered and that C belongs to.
    static const TspSkinnedClassOps* Find(TControl* C, std::span<const TspSkinnedClass> Order);

private:
    // The control as the walk talks to it: through the skin-client interface where T answers it.
    template <class T> static auto Client(TControl* C) {
        if constexpr (std::is_base_of_v<TspSkinClient, T>)
            return static_cast<TspSkinClient*>(dynamic_cast<T*>(C));
        else
            return dynamic_cast<T*>(C);
    }
};

// The order in which a control's class is tried after a skin change on a form.
inline constexpr TspSkinnedClass kSkinChangeOrder[] = {
    TspSkinnedClass::PageControl,    TspSkinnedClass::TabControl,     TspSkinnedClass::CustomEdit,
    TspSkinnedClass::Memo,           TspSkinnedClass::Memo2,          TspSkinnedClass::LinkLabel,
    TspSkinnedClass::ButtonLabel,    TspSkinnedClass::StdLabel,       TspSkinnedClass::TextLabel,
    TspSkinnedClass::CustomTreeView, TspSkinnedClass::CustomListView, TspSkinnedClass::HeaderControl,
    TspSkinnedClass::ControlBar,     TspSkinnedClass::Splitter,       TspSkinnedClass::Bevel,
};
// The order in which a frame hands its controls' skin to a control's class.
inline constexpr TspSkinnedClass kSkinHandOverOrder[] = {
    TspSkinnedClass::PageControl,    TspSkinnedClass::TabControl,  TspSkinnedClass::CustomEdit,
    TspSkinnedClass::Memo,           TspSkinnedClass::Memo2,       TspSkinnedClass::StdLabel,
    TspSkinnedClass::LinkLabel,      TspSkinnedClass::ButtonLabel, TspSkinnedClass::TextLabel,
    TspSkinnedClass::CustomTreeView, TspSkinnedClass::Bevel,       TspSkinnedClass::CustomListView,
    TspSkinnedClass::HeaderControl,  TspSkinnedClass::RichEdit,    TspSkinnedClass::ControlBar,
    TspSkinnedClass::CoolBar,        TspSkinnedClass::Splitter,
};
