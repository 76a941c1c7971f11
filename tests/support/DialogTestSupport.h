// A fixture for the standard dialogs on the headless display: a dialog's Execute runs its own modal
// loop, so a test hands the user's part to a script of steps that a timer plays inside that loop,
// one step per tick, each step's input taken before the next step runs.
#pragma once

#include "platform/gui/DialogList.h"
#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "tests/support/HeadlessGuiTest.h"

#include <cctype>
#include <deque>
#include <functional>
#include <memory>
#include <string>

// A timer owned by Owner that runs the front step of Steps at each tick, until none is left.
inline void PlaySteps(TComponent* Owner, std::deque<std::function<void()>>& Steps, unsigned Tick) {
    auto* T = new TTimer(Owner);
    T->SetInterval(Tick);
    T->SetOnTimer([&Steps, T](TObject*) {
        if (Steps.empty()) return T->SetEnabled(false);
        auto Step = std::move(Steps.front());
        Steps.pop_front();
        Step();
    });
}

class DialogTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        HeadlessGuiTest::TearDown();
    }
    // Plays Steps one per tick once a modal loop waits; a step that throws ends the dialog's loop
    // by failing the test, so steps use EXPECT and return.
    void Script(std::deque<std::function<void()>> Steps) {
        FSteps = std::move(Steps);
        PlaySteps(FOwner.get(), FSteps, kTick);
    }
    // The dialog's form (the active one) and its named parts.
    TCustomForm* Dialog() { return Screen->ActiveForm(); }
    template <class T> T* Part(const char* Name) {
        TCustomForm* F = Dialog();
        return F ? dynamic_cast<T*>(F->FindComponent(Name)) : nullptr;
    }
    void ClickAt(TControl* C, int X, int Y, bool Double = false) {
        TPoint P = C->ClientToScreen(TPoint(X, Y));
        if (Double)
            Display().DoubleClick(P.X, P.Y);
        else
            Display().Click(P.X, P.Y);
    }
    void ClickCentre(TControl* C) { ClickAt(C, C->Width() / 2, C->Height() / 2); }
    // Clicks a list's row by its text, with Ctrl or Shift held when asked.
    bool ClickRow(TDialogList* L, const std::string& Text, unsigned Modifier = 0, bool Double = false) {
        for (int I = 0; I < L->Count(); ++I) {
            if (L->Items()[I].Text != Text) continue;
            if (I < L->TopIndex() || L->ItemRect(I).Bottom > L->ClientHeight()) L->SetTopIndex(I);
            TRect R = L->ItemRect(I);
            if (Modifier) Display().KeyDown(Modifier);
            // On the text: past the row's indent, its open/close box and its glyph.
            ClickAt(L, R.Left + (L->Items()[I].Level + 1) * 16 + 30, (R.Top + R.Bottom) / 2, Double);
            if (Modifier) Display().KeyUp(Modifier);
            return true;
        }
        ADD_FAILURE() << "no row " << Text;
        return false;
    }
    static std::vector<std::string> RowTexts(TDialogList* L) {
        std::vector<std::string> Texts;
        for (const TDialogListItem& Item : L->Items())
            Texts.push_back(Item.Text);
        return Texts;
    }
    void Type(const std::string& S) {
        for (char C : S) {
            auto U = static_cast<unsigned char>(C);
            // Punctuation goes on a key code of its own: its ASCII code may be a command key
            // ('.' is VK_DELETE).
            unsigned Vk =
                std::isalnum(U) || U == ' ' ? static_cast<unsigned>(std::toupper(U)) : kPunctuationKey;
            Display().KeyPress(Vk, std::string(1, C));
        }
    }

    // Longer than the double-click time (virtual time costs nothing): clicks of two steps never
    // make a double click.
    static constexpr unsigned kTick = 600;
    static constexpr unsigned kPunctuationKey = 0xBA;
    std::unique_ptr<TApplication> FApp;
    std::deque<std::function<void()>> FSteps;
};
