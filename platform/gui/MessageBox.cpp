// The application object's message box: a modal dialog form in the look of the platform's other
// dialogs, with the icon its flags ask for beside the text and a row of buttons below.
#include "platform/gui/DialogsInternal.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include "platform/win/Input.h"
#include "platform/win/System.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {

// The space around the icon, the text and the buttons, and between the icon and the text.
constexpr int kMessageBoxMargin = 12;
constexpr int kMessageButtonWidth = 75;
constexpr int kMessageButtonHeight = 25;
constexpr int kMessageButtonGap = 8;
// A box is at most this share of the screen's width: a longer line (a path, a cause the system gives)
// wraps at its words instead of running off the screen.
constexpr int kMessageBoxScreenShareNum = 3;
constexpr int kMessageBoxScreenShareDen = 4;

// The stock icon a message box's flags ask for; 0 for none.
int IconIdOf(UINT Flags) {
    switch (Flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_ERROR;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_WARNING;
    case MB_ICONASTERISK:
        return IDI_INFORMATION;
    default:
        return 0;
    }
}

// The box's icon, drawn at its own size.
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* AOwner, HICON Icon) : TGraphicControl(AOwner), FIcon(Icon) {}

protected:
    void Paint() override { DrawIcon(Canvas()->Handle(), 0, 0, FIcon); }

private:
    HICON FIcon;
};

struct TChoice {
    const char* Name;
    const char* Caption;
    int Id;
};

std::vector<TChoice> ChoicesOf(UINT Flags) {
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{"OK", "OK", IDOK}, {"Cancel", "Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}};
    case MB_YESNOCANCEL:
        return {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}, {"Cancel", "Cancel", IDCANCEL}};
    case MB_RETRYCANCEL:
        return {{"Retry", "&Retry", IDRETRY}, {"Cancel", "Cancel", IDCANCEL}};
    default:
        return {{"OK", "OK", IDOK}};
    }
}

} // namespace

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    Initialize();
    TForm Box(nullptr);
    gui_detail::SetupDialogForm(&Box, Caption);
    const int IconId = IconIdOf(Flags);
    const HICON Icon = IconId ? LoadIcon(0, IconId) : nullptr;
    // The caption shows the application's icon, else the message's own.
    if (HICON CaptionIcon = FIcon ? FIcon : Icon) Box.SetIcon(CaptionIcon);

    int TextLeft = kMessageBoxMargin;
    int IconBottom = 0;
    const int IconSize = GetSystemMetrics(SM_CXICON);
    if (Icon) {
        auto* Picture = new TMessageIcon(&Box, Icon);
        Picture->SetName("Icon");
        Picture->SetBounds(kMessageBoxMargin, kMessageBoxMargin, IconSize, IconSize);
        Picture->SetParent(&Box);
        TextLeft += IconSize + kMessageBoxMargin;
        IconBottom = kMessageBoxMargin + IconSize;
    }
    TLabel* Label = gui_detail::AddDialogLabel(&Box, Text, TextLeft, kMessageBoxMargin);
    const int MostWidth =
        GetSystemMetrics(SM_CXSCREEN) * kMessageBoxScreenShareNum / kMessageBoxScreenShareDen;
    if (TextLeft + Label->Width() + kMessageBoxMargin > MostWidth) {
        Label->SetWidth(std::max(1, MostWidth - TextLeft - kMessageBoxMargin));
        Label->SetWordWrap(true);
    }
    // A text lower than the icon is centred beside it.
    if (Icon && Label->Height() < IconSize)
        Label->SetTop(kMessageBoxMargin + (IconSize - Label->Height()) / 2);

    const std::vector<TChoice> Choices = ChoicesOf(Flags);
    const int Count = static_cast<int>(Choices.size());
    const int RowWidth = Count * (kMessageButtonWidth + kMessageButtonGap) - kMessageButtonGap;
    const int Width =
        std::max(Label->Left() + Label->Width(), RowWidth + kMessageBoxMargin) + kMessageBoxMargin;
    const int Top = std::max(Label->Top() + Label->Height(), IconBottom) + kMessageBoxMargin;
    int X = (Width - RowWidth) / 2;
    for (const TChoice& C : Choices) {
        TButton* B = gui_detail::AddDialogButton(
            &Box, C.Name, C.Caption, Bounds(X, Top, kMessageButtonWidth, kMessageButtonHeight), C.Id);
        B->SetDefault(&C == &Choices.front());
        B->Cancel = C.Id == IDCANCEL || Count == 1;
        X += kMessageButtonWidth + kMessageButtonGap;
    }
    gui_detail::SizeDialogForm(&Box, Width, Top + kMessageButtonHeight + kMessageBoxMargin);
    return Box.ShowModal();
}
