#include "skin/boxes/SkinMemo2.h"

#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"

using namespace win;

TspSkinMemo2::TspSkinMemo2(TComponent* AOwner) : TspSkinMemoBase(AOwner) {
    // Without a description the font follows the default font, also when that font object changes.
    FDefaultFont->OnChange = [this](TObject*) {
        if (!Skinned()) Font()->Assign(FDefaultFont.get());
    };
}

void TspSkinMemo2::CreateParams(TCreateParams& Params) {
    TspSkinMemoBase::CreateParams(Params);
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinMemo2::ChangeSkinData() {
    GetSkinData();
    ApplySkinFont(Font());
    if (Skinned()) {
        if (UseSkinFontColor) Font()->SetColor(Focused() ? FActiveFontColor : FFontColor);
        SetColor(FBGColor);
    }
    RealignBars();
    UpDateScrollRange();
}

void TspSkinMemo2::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
        // No non-client area: the native bars never show, while their state stays readable.
        Message.Result = 0;
        return;
    case CM_SENCPAINT:
        Message.Result = kSENCPaintReply;
        return;
    default:
        TspSkinMemoBase::Dispatch(Message);
    }
}

void InstallSkinMemos2() {
    TspSkinnedClasses::Register<TspSkinMemo2>(TspSkinnedClass::Memo2);
}
