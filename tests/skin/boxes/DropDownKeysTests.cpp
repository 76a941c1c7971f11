// Enter and Escape of the skinned combo boxes on a dialog: while the list is open they are the
// list's alone (Enter takes the highlighted item, Escape keeps the value), closed they are the
// dialog's buttons', in every kind and style of skinned combo box.
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinComboBoxEx.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/support/ListKeysCheck.h"

#include <functional>

using namespace skin_boxes_test;

namespace {

struct ComboKind {
    const char* Label;
    std::function<TspSkinCustomComboBox*(TComponent* Owner)> Make;
};

const ComboKind kKinds[] = {
    {"fixed", [](TComponent* O) { return new TspSkinComboBox(O); }},
    {"edit",
     [](TComponent* O) {
         auto* C = new TspSkinComboBox(O);
         C->SetStyle(spcbEditStyle);
         return C;
     }},
    {"with images", [](TComponent* O) { return new TspSkinComboBoxEx(O); }},
};

TEST_F(DropDownTest, EnterAndEscapeOfAnOpenListAreTheListsAlone) {
    for (const ComboKind& K : kKinds) {
        SCOPED_TRACE(K.Label);
        testing_support::ListKeysForm F(FOwner.get());
        TspSkinCustomComboBox* C = K.Make(F.Form);
        C->SetBounds(10, 10, 120, 20);
        C->SetParent(F.Form);
        if (auto* Ex = dynamic_cast<TspSkinComboBoxEx*>(C))
            for (const char* Caption : {"a", "b", "c", "d"})
                Ex->ItemsEx()->Add()->SetCaption(Caption);
        else
            Fill(C->Items(), 4);
        C->SetItemIndex(1);
        C->SetFocus();
        Pump();
        // The edit style opens its list from its button only.
        const auto ClickButton = [this, C] {
            const TRect B = C->ButtonRect();
            const TPoint P = C->ClientToScreen(TPoint{(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2});
            Display().Click(P.X, P.Y);
        };
        testing_support::CheckListKeys(
            Display(), F,
            {[C] { return C->IsPopupVisible(); }, [C] { return C->ItemIndex(); },
             C->Style() == spcbEditStyle ? std::function<void()>(ClickButton) : nullptr});
        delete F.Form;
    }
}

} // namespace
