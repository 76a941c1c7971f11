/*
 * Sends skin messages to the application's forms through one shared instance and hands cursor
 * files to a loader set from outside. Sending is synchronous, so a receiver can change the form
 * list before Broadcast reaches the next form.
 */
#include "skin/model/SkinScreen.h"

#include "platform/gui/Forms.h"
#include "platform/win/WindowApi.h"

#include <algorithm>

TspSkinScreen& TspSkinScreen::Instance() {
    static TspSkinScreen Screen;
    return Screen;
}

namespace {
// Screen.Forms as it stands now.
std::vector<TCustomForm*> ScreenForms() {
    std::vector<TCustomForm*> List;
    for (int I = 0; I < Screen->FormCount(); ++I)
        List.push_back(Screen->Forms(I));
    return List;
}

void Send(TCustomForm* Form, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam) {
    win::SendMessage(Form->Handle(), Msg, static_cast<win::WPARAM>(WParam), static_cast<win::LPARAM>(LParam));
}
} // namespace

void TspSkinScreen::Broadcast(TComponent* Owner, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam) {
    auto* OwnerForm = dynamic_cast<TCustomForm*>(Owner);
    // A snapshot of the order, so that receivers changing the list do not disturb the walk.
    const std::vector<TCustomForm*> Order = ScreenForms();
    if (OwnerForm) Send(OwnerForm, Msg, WParam, LParam);
    for (TCustomForm* Form : Order) {
        if (Form == OwnerForm) continue;
        const std::vector<TCustomForm*> Now = ScreenForms();
        // The list is read again before each send, and only pointers are compared, so a form freed
        // by an earlier receiver is not touched. Forms created during the walk are not in Order
        // and get no message.
        if (std::find(Now.begin(), Now.end(), Form) != Now.end()) Send(Form, Msg, WParam, LParam);
    }
}

bool TspSkinScreen::InstallCursor(int Number, const std::string& FileName) {
    return FCursorLoader ? FCursorLoader(Number, FileName) : false;
}
