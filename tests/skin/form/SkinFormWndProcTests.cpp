// The form window procedure: which messages it answers itself, which it hands on to the form's own
// procedure and with what, and what it does after the form's procedure; the show-time fade.
#include "SkinFormInputFixture.h"

#include "platform/win/Geometry.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinScreen.h"

using namespace skin_form_test;
using namespace win;

namespace {

class SkinFormWndProcTest : public SkinFormTest {
protected:
    // A shown skinned form whose own procedure (below the component's) writes into Trace.
    TspSkinForm* MakeTracedForm() {
        FForm = new TForm(FApp.get());
        FForm->SetBounds(100, 100, 300, 200);
        FForm->HandleNeeded();
        auto Old = FForm->WindowProc;
        FForm->WindowProc = [this, Old](TMessage& M) {
            FSaved.push_back(M.Msg);
            if (M.Msg == WM_SETCURSOR) FSetCursorCode = LOWORD(M.LParam);
            if (M.Msg >= WM_NCMOUSEMOVE && M.Msg <= WM_NCRBUTTONDBLCLK) FTrace.push_back("saved");
            Old(M);
        };
        auto* SF = new TspSkinForm(FForm);
        SF->SetSkinData(FSkin.get());
        ShowForm();
        return SF;
    }
    // Points at the frame object named Name until the hover poll has seen it.
    void HoverObject(TspSkinForm* SF, const char* Name) {
        const TPoint P = ObjectCentre(SF, Name);
        Display().MouseMove(P.X, P.Y);
        FSession->Clock().Advance(kHoverTimerInterval);
        Pump();
    }
    // Hovers the object, then presses and releases the left button on it.
    void ClickObject(TspSkinForm* SF, const char* Name) {
        HoverObject(SF, Name);
        Display().MouseDown();
        Pump();
        Display().MouseUp();
        Pump();
    }
    // How many times the form's own procedure saw Msg while Perform handled it, and the result.
    std::pair<int, LRESULT> Run(UINT Msg, WPARAM W, LPARAM L) {
        FSaved.clear();
        LRESULT R = FForm->Perform(Msg, W, L);
        return {static_cast<int>(std::count(FSaved.begin(), FSaved.end(), Msg)), R};
    }
    std::unique_ptr<TspSkinData> FSkin = MakeSizingSkin(FApp.get());
    std::vector<UINT> FSaved;
    int FSetCursorCode = -1;
    TMessageTrace FTrace;
};

LPARAM At(TCustomForm* F, int X, int Y) {
    return MAKELPARAM(F->Left() + X, F->Top() + Y);
}

} // namespace

TEST_F(SkinFormWndProcTest, MessagesAreAnsweredOrHandedOnByTheTable) {
    TspSkinForm* SF = MakeTracedForm();
    HDC DC = GetDC(FForm->Handle());
    RECT Calc{100, 100, 400, 300};
    MINMAXINFO MMI{};
    RECT Sizing{100, 100, 450, 300};
    auto& Close = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("closebutton"))];
    Close.Hint = "stale";
    struct Row {
        const char* What;
        UINT Msg;
        WPARAM W;
        LPARAM L;
        int Passed;
        LRESULT Result; // -1: any
    } Rows[] = {
        {"non-client size", WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&Calc), 0, 0},
        {"hit test on the caption", WM_NCHITTEST, 0, At(FForm, 100, 10), 0, HTCAPTION},
        {"hit test on a button", WM_NCHITTEST, 0, At(FForm, 287, 11), 0, HTOBJECT},
        {"frame painting", WM_NCPAINT, 1, 0, 0, 0},
        {"activation look", WM_NCACTIVATE, 1, 0, 0, 1},
        {"background", WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0, 0, 1},
        {"size limits", WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&MMI), 1, -1},
        {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(290, 178), 1, -1},
        {"activation", WM_ACTIVATE, WA_ACTIVE, 0, 1, -1},
        {"caption text", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Title"), 1, -1},
        {"keyboard menu", WM_SYSCOMMAND, SC_KEYMENU, 0, 0, -1},
        {"another timer", WM_TIMER, 7, 0, 1, -1},
        {"skinned-form query", CM_SKINNEDFORMQUERY, 0, 0, 0, kSkinnedFormReply},
        {"frame into no device context", CM_SENCPAINT, 0, 0, 0, kSENCPaintReply},
        {"frame into a device context", CM_SENCPAINT, reinterpret_cast<WPARAM>(DC), 0, 0, kSENCPaintReply},
        {"keyed frame painting", CM_BENCPAINT, reinterpret_cast<WPARAM>(DC), kBENCPaintKey, 0, kBENCPaintKey},
        {"frame painting without the key", CM_BENCPAINT, reinterpret_cast<WPARAM>(DC), 1, 1, -1},
        {"skin message of another skin", WM_BEFORECHANGESKINDATA, 0, kSkinMessageTag, 1, -1},
        {"display change", WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600), 1, -1},
        {"skinnable switch of another skin", WM_SETSKINNABLEFORM, 0, kSkinMessageTag, 1, -1},
        {"object hints", WM_CHECKOBJECTSHINT, reinterpret_cast<WPARAM>(FSkin.get()), kSkinMessageTag, 1, -1},
        {"sizing outside a size-move loop", WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&Sizing), 1, -1},
        {"right double click on the caption", WM_NCRBUTTONDBLCLK, HTCAPTION, At(FForm, 100, 10), 1, -1},
    };
    for (const Row& R : Rows) {
        auto [Passed, Result] = Run(R.Msg, R.W, R.L);
        EXPECT_EQ(Passed, R.Passed) << R.What;
        if (R.Result != -1) {
            EXPECT_EQ(Result, R.Result) << R.What;
        }
    }
    ReleaseDC(FForm->Handle(), DC);
    EXPECT_EQ(Calc, (RECT{105, 122, 395, 295}));
    EXPECT_EQ(Close.Hint, "Close") << "the hint check gives the buttons their texts again";
    EXPECT_EQ(Sizing, (RECT{100, 100, 450, 300})) << "outside the loop the proposal is the form's business";
    EXPECT_TRUE(SF->SkinnableForm()) << "another skin's switch leaves the form alone";
    EXPECT_EQ(SF->CaptureObject(), -1) << "a right double click on the caption captures nothing";
    EXPECT_EQ(MMI.ptMinTrackSize, (POINT{SF->GetMinWidth(), SF->GetMinHeight()}));
    EXPECT_EQ(MMI.ptMaxTrackSize, (POINT{SF->GetMaxWidth(), SF->GetMaxHeight()}));

    // The cursor's hit code is the client's over the frame's objects only when asked, never over a
    // sizing border.
    auto CursorCode = [&](LRESULT Hit) {
        Run(WM_SETCURSOR, reinterpret_cast<WPARAM>(FForm->Handle()), MAKELPARAM(Hit, WM_MOUSEMOVE));
        return FSetCursorCode;
    };
    EXPECT_EQ(CursorCode(HTCAPTION), HTCAPTION);
    SF->UseFormCursorInNCArea = true;
    EXPECT_EQ(CursorCode(HTCAPTION), HTCLIENT);
    EXPECT_EQ(CursorCode(HTOBJECT), HTCLIENT);
    EXPECT_EQ(CursorCode(HTBOTTOMRIGHT), HTBOTTOMRIGHT);

    // A restore from the system menu is told to the application; it goes on to the form.
    int Restores = 0;
    SF->OnRestore = [&](TObject*) { ++Restores; };
    EXPECT_EQ(Run(WM_SYSCOMMAND, SC_RESTORE, 0).first, 1);
    EXPECT_EQ(Restores, 1);

    // Rolled up, the synchronised paint is the frame's own.
    SF->SetRollUpState(true);
    EXPECT_EQ(Run(WM_SYNCPAINT, 0, 0).first, 0);
    SF->SetRollUpState(false);
    EXPECT_EQ(Run(WM_SYNCPAINT, 0, 0).first, 1);

    // A maximized form stays where it is while moved.
    SF->SetWindowState(wsMaximized);
    RECT Moving{10, 10, 20, 20};
    EXPECT_EQ(Run(WM_MOVING, 0, reinterpret_cast<LPARAM>(&Moving)).first, 1);
    EXPECT_EQ(Moving, (RECT{FForm->Left(), FForm->Top(), FForm->Left() + FForm->Width(),
                            FForm->Top() + FForm->Height()}));
    SF->SetWindowState(wsNormal);

    // The skin's own switch reaches the form through its message.
    FSkin->SetSkinnableForm(false);
    EXPECT_FALSE(SF->SkinnableForm());
    FSkin->SetSkinnableForm(true);
    EXPECT_TRUE(SF->SkinnableForm());

    // The window going stops every object timer; the form's procedure still hears of it.
    for (TTimer* T : {SF->HoverTimer(), SF->AnimateTimer(), SF->MorphTimer()})
        T->SetEnabled(true);
    EXPECT_EQ(Run(WM_DESTROY, 0, 0).first, 1);
    EXPECT_FALSE(SF->HoverTimer()->Enabled() || SF->AnimateTimer()->Enabled() || SF->MorphTimer()->Enabled());

    // Not skinnable: the frame messages are the form's again; the query still says skinned before
    // the platform's own frames could draw over ours, and says which it is after.
    SF->SetSkinnableForm(false);
    EXPECT_EQ(Run(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&Calc)).first, 1);
    EXPECT_EQ(Run(WM_NCACTIVATE, 1, 0).first, 1);
    EXPECT_EQ(Run(CM_SKINNEDFORMQUERY, 0, 0).second, IsVistaOs() ? kUnskinnedFormReply : kSkinnedFormReply);
    delete FForm;
}

TEST_F(SkinFormWndProcTest, NonClientMouseReachesTheObjectsAfterTheFormsProcedure) {
    TspSkinForm* SF = MakeTracedForm();
    TraceObjects(SF, FTrace);
    FForm->Perform(WM_NCMOUSEMOVE, HTCAPTION, At(FForm, 100, 10));
    FForm->Perform(WM_NCLBUTTONDOWN, HTOBJECT, At(FForm, 287, 11));
    FForm->Perform(WM_NCLBUTTONUP, HTOBJECT, At(FForm, 287, 11));
    FForm->Perform(WM_NCRBUTTONDOWN, HTOBJECT, At(FForm, 269, 11));
    FForm->Perform(WM_NCRBUTTONUP, HTOBJECT, At(FForm, 269, 11));
    EXPECT_EQ(FTrace,
              (TMessageTrace{"saved", "saved", "enter closebutton", "down closebutton 287,11", "saved",
                             "up closebutton 287,11", "saved", "leave closebutton", "enter maxbutton",
                             "rdown maxbutton 269,11", "saved", "rup maxbutton 269,11"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // An exception from an object's release ends there, with the press settled.
    struct Throwing : TspActiveSkinObject {
        using TspActiveSkinObject::TspActiveSkinObject;
        void MouseUp(int, int, TMouseButton) override { throw std::runtime_error("handler"); }
    };
    auto& Close = SF->ObjectList[ObjectIndex(SF, "closebutton")];
    auto T = std::make_unique<Throwing>(SF, nullptr);
    T->ObjectRect = Close->ObjectRect;
    Close = std::move(T);
    FForm->Perform(WM_NCLBUTTONDOWN, HTOBJECT, At(FForm, 287, 11));
    EXPECT_NO_THROW(FForm->Perform(WM_NCLBUTTONUP, HTOBJECT, At(FForm, 287, 11)));
    EXPECT_EQ(SF->CaptureObject(), -1);
    EXPECT_EQ(GetCapture(), nullptr);
    delete FForm;
}

TEST_F(SkinFormWndProcTest, ShowTimeFadeRisesInStepsOrSetsTheValueOnce) {
    struct Case {
        bool AlphaBlend, Animation;
        std::uint8_t Value;
        std::vector<int> Steps; // the opacity after each step
        bool LayeredAfter;
    } Cases[] = {
        {false,
         true,
         200,
         {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130,
          140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 255},
         false},
        {true, false, 200, {200}, true},
        {true, true, 45, {10, 20, 30, 40, 45}, true},
    };
    for (const Case& C : Cases) {
        FForm = new TForm(FApp.get());
        FForm->SetBounds(100, 100, 300, 200);
        auto* SF = new TspSkinForm(FForm);
        SF->SetSkinData(FSkin.get());
        SF->AlphaBlendAnimation = C.Animation;
        SF->SetAlphaBlendValue(C.Value);
        SF->SetAlphaBlend(C.AlphaBlend);
        FForm->Show();
        auto Alpha = [&] {
            BYTE A = 0;
            GetLayeredWindowAttributes(FForm->Handle(), nullptr, &A, nullptr);
            return static_cast<int>(A);
        };
        auto Layered = [&] { return (GetWindowLong(FForm->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; };
        EXPECT_TRUE(Layered());
        EXPECT_EQ(Alpha(), 0);
        std::vector<int> Seen;
        for (int I = 0; I < 40 && Layered() && (Seen.empty() || Seen.back() != C.Steps.back()); ++I) {
            FSession->Clock().Advance(kFadeStepMs + 1);
            Pump();
            if (Layered() && (Seen.empty() || Alpha() != Seen.back())) Seen.push_back(Alpha());
            if (!Layered()) Seen.push_back(255);
        }
        EXPECT_EQ(Seen, C.Steps) << C.AlphaBlend << C.Animation;
        EXPECT_EQ(Layered(), C.LayeredAfter) << C.AlphaBlend << C.Animation;
        // Hidden with alpha blending, the form is no longer layered.
        FForm->Hide();
        Pump();
        if (C.AlphaBlend) {
            EXPECT_FALSE(Layered());
        }
        delete FForm;
    }
}

TEST_F(SkinFormWndProcTest, AKeyboardMoveLeavesTheObjectsAnsweringTheNextPress) {
    TspSkinForm* SF = MakeTracedForm();
    Display().MouseMove(300, 300);
    Display().KeyPress(VK_RETURN);
    FForm->Perform(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    EXPECT_FALSE(SF->InMoveSizeLoop());
    const TPoint Close = ObjectCentre(SF, "closebutton");
    Display().MouseMove(Close.X, Close.Y);
    Display().MouseDown();
    Pump();
    EXPECT_EQ(SF->CaptureObject(), ObjectIndex(SF, "closebutton"));
    EXPECT_EQ(GetCapture(), FForm->Handle());
    Display().MouseUp();
    Pump();
    EXPECT_EQ(SF->CaptureObject(), -1);
    EXPECT_EQ(GetCapture(), nullptr);
    delete FForm;
}

TEST_F(SkinFormWndProcTest, ARightPressOnTheCaptionOpensTheSystemMenuAtTheCursor) {
    TspSkinForm* SF = MakeTracedForm();
    std::vector<TPoint> Opened;
    ScopedSeam<TspSkinForm::TSystemMenuTracker> OwnSystemMenuTracker(TspSkinForm::SystemMenuTracker(),
                                                                     [&](TspSkinForm* F, TPoint P) {
                                                                         EXPECT_EQ(F, SF);
                                                                         Opened.push_back(P);
                                                                     });
    Display().MouseMove(FForm->Left() + 100, FForm->Top() + 10);
    Display().MouseDown(backend::MouseButton::Right);
    Display().MouseUp(backend::MouseButton::Right);
    Pump();
    // Not on a button, nor when the form forbids it.
    const TPoint Close = ObjectCentre(SF, "closebutton");
    Display().MouseMove(Close.X, Close.Y);
    Display().MouseDown(backend::MouseButton::Right);
    Display().MouseUp(backend::MouseButton::Right);
    SF->DisableSystemMenu = true;
    Display().MouseMove(FForm->Left() + 100, FForm->Top() + 10);
    Pump();
    Display().MouseDown(backend::MouseButton::Right);
    Display().MouseUp(backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(Opened, (std::vector<TPoint>{{FForm->Left() + 100, FForm->Top() + 10}}));
    EXPECT_EQ(SF->CaptureObject(), -1);
    delete FForm;
}

TEST_F(SkinFormWndProcTest, ClickedCaptionButtonsChangeTheWindow) {
    int MenuOpened = 0;
    ScopedSeam<TspSkinForm::TSystemMenuPopup> OwnSystemMenuPopup(TspSkinForm::SystemMenuPopup(),
                                                                 [&](TspSkinForm*) { ++MenuOpened; });
    struct Case {
        const char* Button;
        int Clicks;
        std::function<void(TspSkinForm*, const TRect& Before, int Click)> Check;
    } Cases[] = {
        {"maxbutton", 2,
         [&](TspSkinForm* SF, const TRect& Before, int Click) {
             if (Click == 0) {
                 EXPECT_EQ(SF->WindowState, wsMaximized);
                 EXPECT_EQ(FForm->BoundsRect(), GetMonitorWorkArea(FForm->Handle(), true));
             } else {
                 EXPECT_EQ(SF->WindowState, wsNormal);
                 EXPECT_EQ(FForm->BoundsRect(), Before);
             }
         }},
        {"minbutton", 1,
         [&](TspSkinForm* SF, const TRect&, int) {
             EXPECT_EQ(SF->WindowState, wsMinimized);
             EXPECT_EQ(FForm->Height(), SF->GetMinHeight());
         }},
        {"rollupbutton", 2,
         [&](TspSkinForm* SF, const TRect& Before, int Click) {
             EXPECT_EQ(SF->RollUpState, Click == 0);
             EXPECT_EQ(FForm->Height(), Click == 0 ? SF->GetMinHeight() : Before.Height());
         }},
        {"sysmenubutton", 1, [&](TspSkinForm*, const TRect&, int) { EXPECT_EQ(MenuOpened, 1); }},
        {"closebutton", 1, [&](TspSkinForm*, const TRect&, int) { EXPECT_FALSE(FForm->Visible()); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Button);
        TspSkinForm* SF = MakeTracedForm();
        const TRect Before = FForm->BoundsRect();
        MenuOpened = 0;
        for (int Click = 0; Click < C.Clicks; ++Click) {
            ClickObject(SF, C.Button);
            C.Check(SF, Before, Click);
        }
        EXPECT_EQ(GetCapture(), nullptr);
        delete FForm;
    }
}

// A press whose mouse goes to another window before its release (a modal form opened by its command)
// hears no release: the pressed button comes up without running anything, and the frame's other
// buttons take the mouse again.
TEST_F(SkinFormWndProcTest, APressThatLosesTheMouseLetsTheOtherButtonsWork) {
    TspSkinForm* SF = MakeTracedForm();
    auto Hover = [&](const char* Name) { HoverObject(SF, Name); };
    Hover("rollupbutton");
    Display().MouseDown();
    Pump();
    ASSERT_EQ(GetCapture(), FForm->Handle());
    auto* Roll = SF->ObjectList[static_cast<std::size_t>(SF->GetIndex("rollupbutton"))].get();
    ASSERT_TRUE(Roll->Down);
    ReleaseCapture(); // as a modal form takes the mouse
    Hover("maxbutton");
    EXPECT_EQ(SF->CaptureObject(), -1);
    EXPECT_FALSE(Roll->Down) << "the lost press comes up";
    EXPECT_EQ(SF->ActiveObject(), SF->GetIndex("maxbutton")) << "the next button is hovered";
    // The button is let go elsewhere (over the modal form, say).
    Display().MouseMove(5, 5);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(SF->RollUpState) << "the lost press ran nothing";
    Hover("maxbutton");
    Display().MouseDown();
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_EQ(SF->WindowState, wsMaximized) << "and takes its press";
    delete FForm;
}

// The client area lies under the frame's caption row only in client coordinates: clicks there, at
// the corners nearest the caption buttons, must never be taken for presses on the frame's objects.
TEST_F(SkinFormWndProcTest, ClicksInTheClientAreaNeverRunACaptionCommand) {
    int MenuOpened = 0;
    ScopedSeam<TspSkinForm::TSystemMenuPopup> OwnSystemMenuPopup(TspSkinForm::SystemMenuPopup(),
                                                                 [&](TspSkinForm*) { ++MenuOpened; });
    for (bool WithSkin : {false, true}) {
        SCOPED_TRACE(WithSkin ? "skinned frame" : "default frame");
        FForm = new TForm(FApp.get());
        FForm->SetBounds(100, 100, 300, 200);
        auto* SF = new TspSkinForm(FForm);
        if (WithSkin) SF->SetSkinData(FSkin.get());
        ShowForm();
        const TRect Before = FForm->BoundsRect();
        const int CW = FForm->ClientWidth();
        for (TPoint Cl : {TPoint{3, 4}, TPoint{10, 10}, TPoint{20, 21}, TPoint{CW - 10, 4},
                          TPoint{CW - 4, 10}, TPoint{CW - 30, 8}}) {
            SCOPED_TRACE(std::to_string(Cl.X) + "," + std::to_string(Cl.Y));
            const TPoint S = FForm->ClientToScreen(Cl);
            FSession->Clock().Advance(GetDoubleClickTime() + 1);
            Display().Click(S.X, S.Y);
            Pump();
            FSession->Clock().Advance(GetDoubleClickTime() + 1);
            Display().DoubleClick(S.X, S.Y);
            Pump();
            FSession->Clock().Advance(GetDoubleClickTime() + 1);
            for (int I = 0; I < 2; ++I) {
                Display().MouseDown(win::backend::MouseButton::Right);
                Pump();
                Display().MouseUp(win::backend::MouseButton::Right);
                Pump();
            }
            EXPECT_TRUE(FForm->Visible());
            EXPECT_EQ(MenuOpened, 0);
            EXPECT_EQ(SF->WindowState, wsNormal);
            EXPECT_FALSE(SF->RollUpState);
            EXPECT_EQ(FForm->BoundsRect(), Before);
            EXPECT_EQ(GetCapture(), nullptr);
            EXPECT_EQ(SF->CaptureObject(), -1);
        }
        delete FForm;
    }
}

namespace {

// What happened to the objects below, in order; kept outside them so that it can be read after they go.
TMessageTrace& Lifetimes() {
    static TMessageTrace T;
    return T;
}

// A caption button that says when its release has returned and when it is freed.
struct TWatchedButton : TspSkinStdButtonObject {
    TWatchedButton(TspSkinForm* F, const TspActiveSkinObject& Model, TStdCommand C)
        : TspSkinStdButtonObject(F, nullptr, C) {
        IDName = Model.IDName;
        ObjectRect = Model.ObjectRect;
        SkinRect = Model.SkinRect;
        Skinned = false;
    }
    ~TWatchedButton() override { Lifetimes().push_back("freed " + IDName); }
    void MouseUp(int X, int Y, TMouseButton B) override {
        TspSkinStdButtonObject::MouseUp(X, Y, B);
        Lifetimes().push_back("returned " + IDName);
    }
};

} // namespace

// A caption button's command may end in a handler that changes the skin, which reloads the frame's
// objects: the button is freed only once its own release has returned.
TEST_F(SkinFormWndProcTest, ACommandThatChangesTheSkinFreesItsButtonAfterTheButtonReturns) {
    auto Other = MakeSizingSkin(FApp.get());
    struct Case {
        const char* Button;
        TStdCommand Command;
        std::function<void(TspSkinForm*, TNotifyEvent)> Hook;
    } Cases[] = {
        {"maxbutton", cmMaximize, [](TspSkinForm* SF, TNotifyEvent E) { SF->OnMaximize = E; }},
        {"rollupbutton", cmRollUp, [](TspSkinForm* SF, TNotifyEvent E) { SF->OnChangeRollUpState = E; }},
        {"minbutton", cmMinimize, [](TspSkinForm* SF, TNotifyEvent E) { SF->OnMinimize = E; }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Button);
        TspSkinForm* SF = MakeTracedForm();
        auto& Slot = SF->ObjectList[ObjectIndex(SF, C.Button)];
        Slot = std::make_unique<TWatchedButton>(SF, *Slot, C.Command);
        C.Hook(SF,
               [&](TObject*) { SF->SetSkinData(SF->SkinData() == FSkin.get() ? Other.get() : FSkin.get()); });
        Lifetimes().clear();
        ClickObject(SF, C.Button);
        EXPECT_EQ(Lifetimes(),
                  (TMessageTrace{std::string("returned ") + C.Button, std::string("freed ") + C.Button}));
        EXPECT_EQ(SF->SkinData(), Other.get());
        EXPECT_EQ(SF->RemovedObjectCount(), 0);
        EXPECT_NE(ObjectIndex(SF, C.Button), -1) << "the new skin's button is there";
        EXPECT_EQ(GetCapture(), nullptr);
        delete FForm;
    }
}
