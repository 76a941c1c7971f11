// Helpers for the skinned form's input tests: the fixture skin with sizing borders, frame objects
// that write down what reaches them, and the form's window procedure traced below the component.
#pragma once

#include "SkinFormFixture.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/System.h"
#include "platform/win/backends/headless/Headless.h"

#include <string>
#include <vector>

namespace skin_form_test {

// Sizing hit points 8 pixels in from each corner and a 4-pixel sizing border.
constexpr int kBorderWidth = 4;
inline std::unique_ptr<TspSkinData> MakeSizingSkin(TComponent* Owner, bool WithMask = false) {
    auto S = MakeFixtureSkin(Owner, WithMask);
    S->BorderWidth = kBorderWidth;
    S->HitTestLTPoint = TPoint{8, 8};
    S->HitTestRTPoint = TPoint{kW0 - 8, 8};
    S->HitTestLBPoint = TPoint{8, kH0 - 8};
    S->HitTestRBPoint = TPoint{kW0 - 8, kH0 - 8};
    return S;
}

using TMessageTrace = std::vector<std::string>;

// A frame object that records each call, with its name and the point where one is given.
template <class Base> class TTracing : public Base {
public:
    TTracing(TspSkinForm* Form, const TspActiveSkinObject& Model, TMessageTrace& Trace)
        : Base(Form, nullptr), FTrace(Trace) {
        this->IDName = Model.IDName;
        this->ObjectRect = Model.ObjectRect;
        this->SkinRect = Model.SkinRect;
        this->RollUp = Model.RollUp;
    }
    void MouseEnter() override {
        Base::MouseEnter();
        Log("enter");
    }
    void MouseLeave() override {
        Base::MouseLeave();
        Log("leave");
    }
    void MouseDown(int X, int Y, TMouseButton B) override {
        Base::MouseDown(X, Y, B);
        Log(B == mbLeft ? "down" : "rdown", X, Y);
    }
    void MouseUp(int X, int Y, TMouseButton B) override {
        Base::MouseUp(X, Y, B);
        Log(B == mbLeft ? "up" : "rup", X, Y);
    }
    void MouseMove(int X, int Y) override { Log("move", X, Y); }
    void DblClick() override { Log("dblclick"); }

private:
    void Log(const char* What) { FTrace.push_back(std::string(What) + " " + this->IDName); }
    void Log(const char* What, int X, int Y) {
        FTrace.push_back(std::string(What) + " " + this->IDName + " " + std::to_string(X) + "," +
                         std::to_string(Y));
    }
    TMessageTrace& FTrace;
};

// Replaces the form's objects by tracing ones at the same places.
inline void TraceObjects(TspSkinForm* SF, TMessageTrace& Trace) {
    for (auto& O : SF->ObjectList) {
        if (dynamic_cast<TspSkinCaptionObject*>(O.get()))
            O = std::make_unique<TTracing<TspSkinCaptionObject>>(SF, *O, Trace);
        else
            O = std::make_unique<TTracing<TspActiveSkinObject>>(SF, *O, Trace);
    }
}

inline int ObjectIndex(TspSkinForm* SF, const std::string& Name) {
    for (std::size_t I = 0; I < SF->ObjectList.size(); ++I)
        if (SF->ObjectList[I]->IDName == Name) return static_cast<int>(I);
    return -1;
}

// The centre of an object, on the screen.
inline TPoint ObjectCentre(TspSkinForm* SF, const std::string& Name) {
    const TRect R = SF->ObjectList[ObjectIndex(SF, Name)]->ObjectRect;
    return TPoint{SF->Form()->Left() + (R.Left + R.Right) / 2, SF->Form()->Top() + (R.Top + R.Bottom) / 2};
}

inline win::backend::MonitorDesc Monitor(win::RECT Whole, win::RECT Work, bool Primary) {
    win::backend::MonitorDesc M;
    M.Monitor = Whole;
    M.Work = Work;
    M.Primary = Primary;
    return M;
}

} // namespace skin_form_test
