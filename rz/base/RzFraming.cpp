/*
 * Pushes one set of frame and colour settings to a list of controls without knowing their classes.
 * A setter stores its field and calls UpdateFrames, which sends the value as text to the property
 * of that name, found in the tables that RegisterFramingProperties fills. A control with the
 * notification interface is only told that something changed. BeginUpdate and EndUpdate hold back
 * these pushes and replace them with one full push, and Load and Save move the settings through an
 * ini component. TRzFrameControllerLink is the control's end of the connection and keeps list and
 * pointer in step.
 */
#include "rz/base/RzFraming.h"

#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Text.h"
#include "platform/gui/Controls.h"
#include "rz/base/RzOldPropReader.h"
#include "rz/base/RzRegIniFile.h"

#include <algorithm>

namespace {

// Indexed by the style's ordinal, so the order must follow the enumeration; TextToFrameStyle turns
// the index back into a style.
const char* const kFrameStyleNames[] = {"fsNone",    "fsFlat",       "fsGroove",   "fsBump",
                                        "fsLowered", "fsButtonDown", "fsRaised",   "fsButtonUp",
                                        "fsStatus",  "fsPopup",      "fsFlatBold", "fsFlatRounded"};
// Indexed by TSide, as are the keys in kSideKeys.
const char* const kSideNames[] = {"sdLeft", "sdTop", "sdRight", "sdBottom"};
const char* const kPreferenceNames[] = {"fpCustomFraming", "fpXPThemes"};

std::string BoolText(bool Value) {
    return Value ? "True" : "False";
}

// Written as a signed decimal, so a colour with its top bit set becomes negative: 0x80000005 gives
// "-2147483643".
std::string ColorText(TColor Value) {
    return IntToStr(static_cast<std::int32_t>(Value));
}

// One class's settable properties, with the test that tells whether a control belongs to that
// class.
struct TableEntry {
    std::function<bool(TControl*)> IsOfClass;
    std::vector<TRzFramingProperty> Table;
};

// The list is built on first use, so a registration made during another file's static
// initialisation finds it ready.
std::vector<TableEntry>& Tables() {
    static std::vector<TableEntry> tables;
    return tables;
}

// Keys of the stored values.
const char* const kSideKeys[] = {"FrameSides_Left", "FrameSides_Top", "FrameSides_Right",
                                 "FrameSides_Bottom"};

// A stored style ordinal outside the styles keeps the default.
TFrameStyle StyleFromOrdinal(int Ordinal, TFrameStyle Default) {
    return Ordinal >= fsNone && Ordinal < kFrameStyleCount ? static_cast<TFrameStyle>(Ordinal) : Default;
}

} // namespace

// Style is used as an index without a range check, so it must be one of the named styles.
std::string FrameStyleToText(TFrameStyleEx Style) {
    return kFrameStyleNames[Style];
}

// Ignores case. Style is left untouched when no name matches, so a caller may read it only after
// true.
bool TextToFrameStyle(const std::string& Text, TFrameStyleEx& Style) {
    for (int i = 0; i <= fsFlatRounded; ++i) {
        if (!SameText(Text, kFrameStyleNames[i])) continue;
        Style = static_cast<TFrameStyleEx>(i);
        return true;
    }
    return false;
}

// Left and bottom give "[sdLeft,sdBottom]"; no sides give "[]". TextToSides reads both back.
std::string SidesToText(TSides Sides) {
    std::string out;
    for (int i = sdLeft; i <= sdBottom; ++i)
        if (Sides.Contains(static_cast<TSide>(i)))
            out += (out.empty() ? "" : ",") + std::string(kSideNames[i]);
    return "[" + out + "]";
}

// Accepts spaces around the brackets and names, any letter case and repeated names; missing
// brackets or an unknown name raise EConvertError.
TSides TextToSides(const std::string& Text) {
    std::string inner = Trim(Text);
    if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']')
        throw EConvertError(Format("Invalid set text '%s'", {Text}));
    inner = inner.substr(1, inner.size() - 2);
    TSides sides;
    size_t start = 0;
    // The test allows start to equal the size, so "[]" gets one pass with an empty name and yields
    // no sides. In "[sdLeft,]" the second pass starts at 7, the end of the text, and also finds an
    // empty name.
    while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        std::string name =
            Trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            const auto* found = std::find_if(std::begin(kSideNames), std::end(kSideNames),
                                             [&](const char* N) { return SameText(N, name); });
            if (found == std::end(kSideNames)) throw EConvertError(Format("Invalid set text '%s'", {Text}));
            // The position in the name table is the side's ordinal.
            sides += static_cast<TSide>(found - std::begin(kSideNames));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return sides;
}

void RegisterFramingProperties(std::function<bool(TControl*)> IsOfClass,
                               std::vector<TRzFramingProperty> Table) {
    Tables().push_back({std::move(IsOfClass), std::move(Table)});
}

// Searches from the newest registration back, so a table for a descendant must be registered after
// its base class's to win. The first table whose test accepts the control settles the matter: a
// name missing there gives null, and older tables are not tried, so each table must list all it
// supports.
const TRzFramingProperty* FindFramingProperty(TControl* Control, const std::string& Name) {
    auto& tables = Tables();
    for (auto entry = tables.rbegin(); entry != tables.rend(); ++entry) {
        if (!entry->IsOfClass(Control)) continue;
        for (const TRzFramingProperty& property : entry->Table)
            if (SameText(property.Name, Name)) return &property;
        return nullptr;
    }
    return nullptr;
}

// ---- TRzFrameController ----

TRzFrameController::TRzFrameController(TComponent* AOwner) : TComponent(AOwner) {}

TRzFrameController::~TRzFrameController() = default;

void TRzFrameController::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // Names of earlier versions: read, mapped or dropped, never written.
    Filer->DefineProperty(
        "FrameFlat", [this](TReader* R) { ReadFrameFlat(R); }, nullptr, false);
    Filer->DefineProperty(
        "FrameFocusStyle", [this](TReader* R) { ReadFrameFocusStyle(R); }, nullptr, false);
    Filer->DefineProperty("FrameFlatStyle", &TRzOldPropReader::ReadOldIdentProp,
                          &TRzOldPropReader::WriteOldProp, false);
}

// An old True becomes hot tracking with the fsStatus and fsLowered styles; an old False only turns
// hot tracking off and leaves the styles alone.
void TRzFrameController::ReadFrameFlat(TReader* Reader) {
    bool flat = Reader->ReadBoolean();
    SetFrameHotTrack(flat);
    if (!flat) return;
    SetFrameStyle(fsStatus);
    SetFrameHotStyle(fsLowered);
}

// The old focus style is stored as the hot style.
void TRzFrameController::ReadFrameFocusStyle(TReader* Reader) {
    std::string name = Reader->ReadIdent();
    TFrameStyleEx style;
    // The order of the tests matters: style has no value until the conversion succeeds.
    if (!TextToFrameStyle(name, style) || style >= kFrameStyleCount)
        throw EReadError("Invalid property value");
    SetFrameHotStyle(style);
}

void TRzFrameController::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TRzFrameController*>(Source);
    if (!source) {
        TComponent::Assign(Source);
        return;
    }
    // The fields below are copied past their setters, because SetColor would clear FParentColor
    // and SetFrameHotTrack would change the frame's visibility and sides. The control list and the
    // ini component are not copied.
    TUpdateScope<TRzFrameController> update(this);
    FColor = source->FColor;
    FDisabledColor = source->FDisabledColor;
    FFlatButtonColor = source->FFlatButtonColor;
    FFlatButtons = source->FFlatButtons;
    FFocusColor = source->FFocusColor;
    FFrameColor = source->FFrameColor;
    FFrameHotColor = source->FFrameHotColor;
    FFrameHotStyle = source->FFrameHotStyle;
    FFrameHotTrack = source->FFrameHotTrack;
    FFrameSides = source->FFrameSides;
    FFrameStyle = source->FFrameStyle;
    FFrameVisible = source->FFrameVisible;
    FFramingPreference = source->FFramingPreference;
    FParentColor = source->FParentColor;
}

void TRzFrameController::Loaded() {
    TComponent::Loaded();
    // Streaming has set the fields one by one; now each listed control gets the complete settings.
    UpdateControls();
}

void TRzFrameController::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRegIniFile) FRegIniFile = nullptr;
}

// Null and components already listed are ignored. The list holds plain pointers, so a component
// must be removed before it dies, which the link's destructor does.
void TRzFrameController::AddControl(TComponent* Component) {
    if (!Component) return;
    if (!FControls) FControls = std::make_unique<std::vector<TComponent*>>();
    if (std::find(FControls->begin(), FControls->end(), Component) != FControls->end()) return;
    FControls->push_back(Component);
    // Goes straight to the control, so a newcomer gets its settings even between BeginUpdate and
    // EndUpdate.
    UpdateControlFrame(Component, fpAll);
}

void TRzFrameController::RemoveControl(TComponent* Component) {
    if (!FControls) return;
    FControls->erase(std::remove(FControls->begin(), FControls->end(), Component), FControls->end());
    // An empty list is dropped altogether, which is why the other methods test FControls for null.
    if (FControls->empty()) FControls.reset();
}

// The reference is good only until a control is added or removed.
const std::vector<TComponent*>& TRzFrameController::Controls() const {
    static const std::vector<TComponent*> none;
    return FControls ? *FControls : none;
}

void TRzFrameController::BeginUpdate() {
    ++FUpdateCount;
}

// Calls nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and returns,
// and the second reaches 0 and pushes.
void TRzFrameController::EndUpdate() {
    if (--FUpdateCount > 0) return;
    // A surplus EndUpdate would leave -1, and the next BeginUpdate would then fail to hold
    // anything back.
    FUpdateCount = 0;
    // Which properties changed meanwhile is not recorded, so all are sent.
    UpdateFrames(fpAll);
}

void TRzFrameController::UpdateControls() {
    UpdateFrames(fpAll);
}

void TRzFrameController::UpdateFrames(TRzFrameProperty Property) {
    if (FUpdateCount > 0 || !FControls) return;
    // A control may leave the list while it is told; work on a copy.
    const std::vector<TComponent*> controls = *FControls;
    for (TComponent* control : controls)
        UpdateControlFrame(control, Property);
}

// A control whose table lacks the name is skipped silently, so classes may support just part of
// the settings.
void TRzFrameController::SetByName(TControl* Control, const char* Name, const std::string& Value) {
    if (const TRzFramingProperty* property = FindFramingProperty(Control, Name))
        property->Set(Control, Value);
}

void TRzFrameController::UpdateControlFrame(TComponent* Component, TRzFrameProperty Property) {
    auto* control = dynamic_cast<TControl*>(Component);
    if (!control) return;
    if (auto* notified = dynamic_cast<IRzCustomFramingNotification*>(Component)) {
        // Such a control gets neither the property nor its value and has to fetch what it needs
        // itself. It is told once, even for fpAll.
        notified->CustomFramingChanged();
        return;
    }
    const bool all = Property == fpAll;
    if (all || Property == fpParentColor) SetByName(control, "ParentColor", BoolText(FParentColor));
    // In a full push the colour is held back while the parent's colour is in use, since setting
    // Color on a control normally ends its use of the parent's colour. With FParentColor true,
    // fpAll sends ParentColor "True" and no Color; fpColor sends it regardless.
    if ((all && !FParentColor) || Property == fpColor) SetByName(control, "Color", ColorText(FColor));
    if (all || Property == fpDisabledColor) SetByName(control, "DisabledColor", ColorText(FDisabledColor));
    if (all || Property == fpFocusColor) SetByName(control, "FocusColor", ColorText(FFocusColor));
    if (all || Property == fpFlatButtonColor)
        SetByName(control, "FlatButtonColor", ColorText(FFlatButtonColor));
    if (all || Property == fpFlatButtons) SetByName(control, "FlatButtons", BoolText(FFlatButtons));
    if (all || Property == fpFrameColor) SetByName(control, "FrameColor", ColorText(FFrameColor));
    if (all || Property == fpHotColor) SetByName(control, "FrameHotColor", ColorText(FFrameHotColor));
    if (all || Property == fpHotTrack) SetByName(control, "FrameHotTrack", BoolText(FFrameHotTrack));
    if (all || Property == fpHotStyle) SetByName(control, "FrameHotStyle", FrameStyleToText(FFrameHotStyle));
    if (all || Property == fpSides) SetByName(control, "FrameSides", SidesToText(FFrameSides));
    if (all || Property == fpStyle) SetByName(control, "FrameStyle", FrameStyleToText(FFrameStyle));
    if (all || Property == fpVisible) SetByName(control, "FrameVisible", BoolText(FFrameVisible));
    if (all || Property == fpPreference)
        SetByName(control, "FramingPreference", kPreferenceNames[FFramingPreference]);
}

void TRzFrameController::SetColor(TColor Value) {
    if (Value == FColor) return;
    // A focus colour that followed the normal colour keeps following it.
    if (FFocusColor == FColor) FFocusColor = Value;
    FColor = Value;
    FParentColor = false;
    UpdateFrames(fpColor);
}

void TRzFrameController::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    UpdateFrames(fpParentColor);
    // A control that used its parent's colour needs the controller's own colour again.
    if (!Value) UpdateFrames(fpColor);
}

// Generates a setter that ignores an unchanged value, stores a new one and pushes just that
// property. Properties whose setters touch other fields, such as the colour and hot tracking, are
// written out by hand.
#define RZ_FRAME_SETTER(Name, Type, Field, Property)                                                         \
    void TRzFrameController::Set##Name(Type Value) {                                                         \
        if (Value == Field) return;                                                                          \
        Field = Value;                                                                                       \
        UpdateFrames(Property);                                                                              \
    }
RZ_FRAME_SETTER(FlatButtonColor, TColor, FFlatButtonColor, fpFlatButtonColor)
RZ_FRAME_SETTER(FlatButtons, bool, FFlatButtons, fpFlatButtons)
RZ_FRAME_SETTER(DisabledColor, TColor, FDisabledColor, fpDisabledColor)
RZ_FRAME_SETTER(FocusColor, TColor, FFocusColor, fpFocusColor)
RZ_FRAME_SETTER(FrameColor, TColor, FFrameColor, fpFrameColor)
RZ_FRAME_SETTER(FrameHotColor, TColor, FFrameHotColor, fpHotColor)
RZ_FRAME_SETTER(FrameHotStyle, TFrameStyle, FFrameHotStyle, fpHotStyle)
RZ_FRAME_SETTER(FrameSides, TSides, FFrameSides, fpSides)
RZ_FRAME_SETTER(FrameStyle, TFrameStyle, FFrameStyle, fpStyle)
RZ_FRAME_SETTER(FrameVisible, bool, FFrameVisible, fpVisible)
RZ_FRAME_SETTER(FramingPreference, TFramingPreference, FFramingPreference, fpPreference)
#undef RZ_FRAME_SETTER

void TRzFrameController::SetFrameHotTrack(bool Value) {
    if (Value == FFrameHotTrack) return;
    FFrameHotTrack = Value;
    if (Value) {
        // Hot tracking needs a frame to show, so turning it on makes the frame visible; turning it
        // off does not hide it again.
        SetFrameVisible(true);
        // While loading, the sides may already have come from the stream and must not be
        // overwritten.
        if (!ComponentState().Contains(csLoading)) FFrameSides = sdAllSides;
    }
    UpdateFrames(fpHotTrack);
}

void TRzFrameController::SetRegIniFile(TRzRegIniFile* Value) {
    if (Value == FRegIniFile) return;
    FRegIniFile = Value;
    // Brings the opRemove notice on which Notification clears the pointer.
    if (Value) Value->FreeNotification(this);
}

void TRzFrameController::Load(const std::string& Section) {
    // Checked before anything is touched, so a failed call leaves the settings as they were.
    if (!FRegIniFile)
        throw Exception("Cannot load Custom Framing settings--No TRzRegIniFile component specified");
    // The stored values go straight into the fields, so the side effects of the setters cannot
    // alter them: hot tracking can be loaded together with a hidden frame or with fewer than four
    // sides. FParentColor is not stored and keeps its value.
    TUpdateScope<TRzFrameController> update(this);
    TRzRegIniFile& ini = *FRegIniFile;
    FColor = static_cast<TColor>(ini.ReadInteger(Section, "Color", static_cast<int>(clWindow)));
    FFlatButtonColor =
        static_cast<TColor>(ini.ReadInteger(Section, "FlatButtonColor", static_cast<int>(clBtnFace)));
    FFlatButtons = ini.ReadBool(Section, "FlatButtons", true);
    // A missing value takes the controller's own default.
    FDisabledColor =
        static_cast<TColor>(ini.ReadInteger(Section, "DisabledColor", static_cast<int>(clBtnFace)));
    FFocusColor = static_cast<TColor>(ini.ReadInteger(Section, "FocusColor", static_cast<int>(clWindow)));
    FFrameColor = static_cast<TColor>(ini.ReadInteger(Section, "FrameColor", static_cast<int>(clBtnShadow)));
    FFrameHotColor =
        static_cast<TColor>(ini.ReadInteger(Section, "FrameHotColor", static_cast<int>(clBtnShadow)));
    FFrameHotStyle = StyleFromOrdinal(ini.ReadInteger(Section, "FrameHotStyle", fsFlatBold), fsFlatBold);
    FFrameHotTrack = ini.ReadBool(Section, "FrameHotTrack", false);
    TSides sides;
    // A missing key counts as True, so a section without side entries gives all four sides.
    for (int i = sdLeft; i <= sdBottom; ++i)
        if (ini.ReadBool(Section, kSideKeys[i], true)) sides += static_cast<TSide>(i);
    FFrameSides = sides;
    FFrameStyle = StyleFromOrdinal(ini.ReadInteger(Section, "FrameStyle", fsFlat), fsFlat);
    FFrameVisible = ini.ReadBool(Section, "FrameVisible", false);
    int preference = ini.ReadInteger(Section, "FramingPreference", fpXPThemes);
    // Any number other than that of fpCustomFraming selects the themes.
    FFramingPreference = preference == fpCustomFraming ? fpCustomFraming : fpXPThemes;
}

// Styles and the preference are stored as ordinals, so reordering those enumerations would change
// the meaning of saved sections. Keys must match those in Load.
void TRzFrameController::Save(const std::string& Section) {
    if (!FRegIniFile)
        throw Exception("Cannot save Custom Framing settings--No TRzRegIniFile component specified");
    TRzRegIniFile& ini = *FRegIniFile;
    ini.WriteInteger(Section, "Color", static_cast<int>(FColor));
    ini.WriteInteger(Section, "FlatButtonColor", static_cast<int>(FFlatButtonColor));
    ini.WriteBool(Section, "FlatButtons", FFlatButtons);
    ini.WriteInteger(Section, "DisabledColor", static_cast<int>(FDisabledColor));
    ini.WriteInteger(Section, "FocusColor", static_cast<int>(FFocusColor));
    ini.WriteInteger(Section, "FrameColor", static_cast<int>(FFrameColor));
    ini.WriteInteger(Section, "FrameHotColor", static_cast<int>(FFrameHotColor));
    ini.WriteInteger(Section, "FrameHotStyle", FFrameHotStyle);
    ini.WriteBool(Section, "FrameHotTrack", FFrameHotTrack);
    for (int i = sdLeft; i <= sdBottom; ++i)
        ini.WriteBool(Section, kSideKeys[i], FFrameSides.Contains(static_cast<TSide>(i)));
    ini.WriteInteger(Section, "FrameStyle", FFrameStyle);
    ini.WriteBool(Section, "FrameVisible", FFrameVisible);
    ini.WriteInteger(Section, "FramingPreference", FFramingPreference);
}

// ---- TRzFrameControllerLink ----

TRzFrameControllerLink::~TRzFrameControllerLink() {
    // Without this the controller would go on pushing to a destroyed control.
    if (FController) FController->RemoveControl(FControl);
}

void TRzFrameControllerLink::Set(TRzFrameController* Value) {
    if (Value == FController) return;
    // The old controller lets go first, so the control is never in two lists through this link.
    if (FController) FController->RemoveControl(FControl);
    // Set before AddControl, which pushes at once, so a control that looks up its controller in
    // response finds the new one.
    FController = Value;
    if (!Value) return;
    Value->AddControl(FControl);
    // The notice of the controller's destruction goes to FControl, which has to pass it on to the
    // link's Notification.
    Value->FreeNotification(FControl);
}

void TRzFrameControllerLink::Notification(TComponent* AComponent, TOperation Operation) {
    // Just the pointer is cleared, since the controller's list goes with it. A notice from a
    // former controller does not match and is ignored.
    if (Operation == opRemove && AComponent == FController) FController = nullptr;
}
