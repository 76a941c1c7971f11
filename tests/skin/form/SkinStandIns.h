// Stand-ins for the skinned controls and components a skin change reaches: each writes what it is
// told into a shared trace ("before name", "after name", "set name"). The platform-derived ones are
// reached by their class through the registry, as the real ones will be.
#pragma once

#include "platform/gui/StdCtrls.h"
#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/form/SkinComponent.h"
#include "skin/form/SkinFrame.h"
#include "skin/form/SkinnedClasses.h"

#include <string>
#include <vector>

namespace skin_form_test {

struct TTrace {
    std::vector<std::string> Lines;
    void Add(const std::string& S) { Lines.push_back(S); }
};

template <class TBase> class TTraced : public TBase {
public:
    TTraced(TComponent* AOwner, TTrace& ATrace, std::string AName)
        : TBase(AOwner), FTrace(ATrace), FName(std::move(AName)) {}
    void BeforeChangeSkinData() override {
        FTrace.Add("before " + FName);
        TBase::BeforeChangeSkinData();
    }
    void ChangeSkinData() override {
        FTrace.Add("after " + FName);
        TBase::ChangeSkinData();
    }

private:
    TTrace& FTrace;
    std::string FName;
};
using TTracedControl = TTraced<TspSkinControl>;
using TTracedGraphic = TTraced<TspGraphicSkinControl>;
using TTracedComponent = TTraced<TspSkinComponent>;
using TTracedFrame = TTraced<TspSkinFrame>;

// A skinned control built on a plain platform control: no skin bases, only its class.
template <class TBase> class TPlatformSkinned : public TBase, public TspSkinClient {
public:
    TPlatformSkinned(TComponent* AOwner, TTrace& ATrace, std::string AName)
        : TBase(AOwner), FTrace(ATrace), FName(std::move(AName)) {}
    TspSkinData* SkinData() const override { return FSkin; }
    void SetSkinData(TspSkinData* Value) override {
        FSkin = Value;
        FTrace.Add("set " + FName);
    }
    void ChangeSkinData() override { FTrace.Add("after " + FName); }

private:
    TTrace& FTrace;
    std::string FName;
    TspSkinData* FSkin = nullptr;
};
using TStdLabelStandIn = TPlatformSkinned<TLabel>;
class TPageControlStandIn : public TPlatformSkinned<TCustomControl> {
    using TPlatformSkinned::TPlatformSkinned;
};
class TMemoStandIn : public TPlatformSkinned<TCustomControl> {
    using TPlatformSkinned::TPlatformSkinned;
};

// Registers the stand-ins' classes for the life of a test.
class TStandInClasses {
public:
    TStandInClasses() {
        TspSkinnedClasses::Register<TStdLabelStandIn>(TspSkinnedClass::StdLabel);
        TspSkinnedClasses::Register<TMemoStandIn>(TspSkinnedClass::Memo);
        TspSkinnedClasses::Register<TPageControlStandIn>(TspSkinnedClass::PageControl);
    }
    ~TStandInClasses() {
        for (auto K : {TspSkinnedClass::StdLabel, TspSkinnedClass::Memo, TspSkinnedClass::PageControl})
            TspSkinnedClasses::Unregister(K);
    }
};

} // namespace skin_form_test
