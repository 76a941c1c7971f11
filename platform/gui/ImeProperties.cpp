// The input method properties of windowed controls in the property stream.
#include "platform/core/Filer.h"
#include "platform/gui/Controls.h"

#include <array>

namespace {

// Stores a control's ImeMode and ImeName in the property stream, the mode as an identifier rather
// than a number. Writing indexes this table by the enum value and reading searches it for the
// name, so the entries must stay in the order of TImeMode.
constexpr std::array<const char*, imHanguel + 1> kImeModeNames = {
    "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha",   "imAlpha",
    "imHira",    "imSKata", "imKata", "imChinese",  "imSHanguel", "imHanguel"};

TImeMode ImeModeFromName(const std::string& Name) {
    for (size_t I = 0; I < kImeModeNames.size(); ++I)
        if (Name == kImeModeNames[I]) return static_cast<TImeMode>(I);
    // The match is case-sensitive, and a failed one throws before ImeMode is assigned, so the old
    // mode stays.
    throw EReadError("Invalid property value");
}

} // namespace

void TWinControl::DefineProperties(TFiler* Filer) {
    TControl::DefineProperties(Filer);
    Filer->DefineProperty(
        "ImeMode", [this](TReader* R) { ImeMode = ImeModeFromName(R->ReadIdent()); },
        [this](TWriter* W) { W->WriteIdent(kImeModeNames[static_cast<size_t>(ImeMode)]); },
        ImeMode != imDontCare);
    Filer->DefineProperty(
        "ImeName", [this](TReader* R) { ImeName = R->ReadString(); },
        [this](TWriter* W) { W->WriteString(ImeName); }, !ImeName.empty());
}
