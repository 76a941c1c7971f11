#include "skin/model/SkinScreen.h"

#include "platform/gui/Forms.h"
#include "platform/win/Input.h"

#include <algorithm>

TspSkinScreen& TspSkinScreen::Instance() {
    static TspSkinScreen Screen;
    return Screen;
}

void TspSkinScreen::AddForm(TComponent* Form, TReceiver Receiver) {
    for (auto& F : FForms)
        if (F.Form == Form) {
            F.Receiver = std::move(Receiver);
            return;
        }
    FForms.push_back({Form, std::move(Receiver)});
}

void TspSkinScreen::RemoveForm(TComponent* Form) {
    FForms.erase(
        std::remove_if(FForms.begin(), FForms.end(), [Form](const TForm& F) { return F.Form == Form; }),
        FForms.end());
}

bool TspSkinScreen::IsForm(const TComponent* Component) const {
    return Component && std::any_of(FForms.begin(), FForms.end(),
                                    [Component](const TForm& F) { return F.Form == Component; });
}

bool TspSkinScreen::Deliver(TComponent* Form, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam) {
    for (const auto& F : FForms)
        if (F.Form == Form) {
            const TReceiver Receiver = F.Receiver; // the receiver may unregister its form
            if (Receiver) Receiver(Msg, WParam, LParam);
            return true;
        }
    return false;
}

void TspSkinScreen::Broadcast(TComponent* Owner, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam) {
    if (IsForm(Owner)) Deliver(Owner, Msg, WParam, LParam);
    // A snapshot of the order, so that receivers changing the list do not disturb the walk.
    std::vector<TComponent*> Order;
    for (const auto& F : FForms)
        Order.push_back(F.Form);
    for (TComponent* Form : Order)
        if (Form != Owner) Deliver(Form, Msg, WParam, LParam);
}

bool TspSkinScreen::InstallCursor(int Number, const std::string& FileName) {
    if (FCursorLoader) return FCursorLoader(Number, FileName);
    // A file that cannot be loaded takes the number's cursor away.
    win::HCURSOR Cursor = win::LoadCursorFromFile(FileName.c_str());
    Screen->SetCursors(Number, Cursor);
    return Cursor != nullptr;
}
