// The class library's abstract graphic and the picture that holds one.
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Pictures.h"

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed();
}

// Setting true goes through Changed and so notifies even when the graphic is already modified;
// setting false clears the flag silently.
void TGraphic::SetModified(bool Value) {
    if (Value)
        Changed();
    else
        FModified = false;
}

// The flag is raised before OnChange runs, so a handler already sees Modified as true.
void TGraphic::Changed() {
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& FileName) {
    WithFileNamedInErrors(FileName, [&] {
        TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
        LoadFromStream(&stream);
    });
}

void TGraphic::SaveToFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

std::map<std::string, TPicture::TGraphicFactory>& TPicture::Formats() {
    static std::map<std::string, TGraphicFactory> formats = [] {
        std::map<std::string, TGraphicFactory> m;
        m["bmp"] = [] { return std::make_unique<TBitmap>(); };
        return m;
    }();
    static bool registered = false;
    if (!registered) {
        // Set before the call, so a RegisterFileFormat made from inside it, which comes back
        // through Formats, does not start the registration again. It also stays outside the
        // initialiser above, since a static must not be re-entered while it is being built.
        registered = true;
        RegisterPictureFormats(); // JPEG, PNG and icons
    }
    return formats;
}

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string&, TGraphicFactory Factory) {
    // The key carries no dot, as LoadFromFile strips it before the look-up; registering an
    // extension again replaces its factory.
    Formats()[LowerCase(Extension)] = std::move(Factory);
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

// The copy is finished before the old graphic is released, so Value may be the picture's own
// graphic. OnChange is hooked up only after the copy is filled, so listeners hear of one change.
void TPicture::SetGraphic(TGraphic* Value) {
    std::unique_ptr<TGraphic> copy;
    if (Value) {
        copy = Value->CreateNew();
        if (copy) {
            copy->Assign(Value);
        } else { // a class that cannot copy itself is kept as a bitmap of its image
            auto bmp = std::make_unique<TBitmap>();
            bmp->SetSize(Value->Width(), Value->Height());
            bmp->Canvas()->StretchDraw(Rect(0, 0, Value->Width(), Value->Height()), Value);
            copy = std::move(bmp);
        }
        copy->OnChange = [this](TObject* Sender) { Changed(Sender); };
    }
    FGraphic = std::move(copy);
    Changed(this);
}

TBitmap* TPicture::Bitmap() {
    // The cast also fails for an empty picture. Pointers got earlier from Graphic() dangle once it
    // is replaced.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) {
        FGraphic = std::make_unique<TBitmap>();
        FGraphic->OnChange = [this](TObject* Sender) { Changed(Sender); };
        Changed(this);
    }
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& FileName) {
    std::string ext = LowerCase(ExtractFileExt(FileName));
    // "Photo.BMP" is looked up as "bmp".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    auto& formats = Formats();
    auto it = formats.find(ext);
    if (it == formats.end()) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    std::unique_ptr<TGraphic> g = it->second();
    // Loads into a separate object, so an exception leaves the current graphic in place and sends
    // no notification.
    g->LoadFromFile(FileName);
    g->OnChange = [this](TObject* Sender) { Changed(Sender); };
    FGraphic = std::move(g);
    Changed(this);
}

void TPicture::SaveToFile(const std::string& FileName) {
    // An empty picture writes no file.
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (p != this) SetGraphic(p->Graphic());
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}
