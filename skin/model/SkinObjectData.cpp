/*
 * Tables that tie the INI keys of frame object descriptions to the members of their classes, with
 * the defaults for missing keys. A layer function builds one table and may name a parent layer, so
 * a standard button's keys run from its own table through the button table to the object table.
 * The record class definitions at the end join a class to its layer function. Loading, saving,
 * copying and comparing are written once in the base class and find the right table through the
 * virtual RecordClass(). Some layers also carry a hook that settles values which depend on other
 * fields.
 */
#include "skin/model/SkinObjectData.h"

#include "platform/core/Exception.h"
#include "platform/core/Strings.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinObjectFields.h"

namespace {

using Root = TspDataSkinObject;
using F = TspFields<Root>;
using Layer = TspFieldLayer<Root>;

// Table defaults can differ from the member initialisers in the header: a caption just constructed
// has GlowSize 0, while one loaded from a section without "glowsize" has 3.
constexpr int kDefaultGlowSize = 3;
// The same holds for animations: CountFrames and TimerInterval are 0 after construction, but
// become 1 and 50 when a section without their keys is loaded.
constexpr int kDefaultAnimateFrames = 1;
constexpr int kDefaultAnimateTimerInterval = 50;

const Layer& ObjectLayer() {
    // The null parent ends the chain here. A local static is built on the first call, so layers
    // can refer to one another without depending on the order in which globals are initialised,
    // and callers get the same table on later calls.
    static const Layer L{
        nullptr,
        {
            F::Text<&Root::Hint>("hint"),
            F::Boolean<&Root::RollUp>("rollup"),
            F::Integer<&Root::ActivePictureIndex>("activepictureindex", -1),
            F::Integer<&Root::ActiveMaskPictureIndex>("activemaskpictureindex", -1),
            F::Boolean<&Root::SkinRectInAPicture>("skinrectinapicture"),
            F::Integer<&Root::CursorIndex>("cursorindex", -1),
            F::Rect<&Root::SkinRect>("skinrect"),
            F::Rect<&Root::ActiveSkinRect>("activeskinrect"),
            F::Rect<&Root::InActiveSkinRect>("inactiveskinrect"),
            F::Boolean<&Root::Morphing>("morphing"),
            F::Word<&Root::MorphKind>("morphkind", SkinWords::kMorph, mkDefault),
            F::Integer<&Root::GlowLayerPictureIndex>("glowlayerpictureindex", -1),
            F::Integer<&Root::GlowLayerMaskPictureIndex>("glowlayermaskpictureindex", -1),
            F::Integer<&Root::GlowLayerOffsetX>("glowlayeroffsetx", 0),
            F::Integer<&Root::GlowLayerOffsetY>("glowlayeroffsety", 0),
            F::Integer<&Root::GlowLayerAlphaBlendValue>("glowlayeralphablendvalue", SkinDefaults::kGlowAlpha),
        }};
    return L;
}

// The user object starts afresh: it reads three of the base keys and nothing else.
const Layer& UserObjectLayer() {
    // With no parent, members such as Hint and ActiveSkinRect lie outside this table although the
    // class inherits them. Copying and comparing go by the same table, so those members take no
    // part in Assign or SameValues either.
    static const Layer L{nullptr,
                         {
                             F::Boolean<&Root::RollUp>("rollup"),
                             F::Rect<&Root::SkinRect>("skinrect"),
                             F::Integer<&Root::CursorIndex>("cursorindex", -1),
                         }};
    return L;
}

const Layer& ButtonLayer() {
    using C = TspDataSkinButton;
    // The parent is given as a function, not as a finished table, and ObjectLayer's keys are not
    // repeated here.
    static const Layer L{&ObjectLayer,
                         {
                             F::Rect<&C::DownRect>("downrect"),
                             F::Rect<&C::DisableSkinRect>("disableskinrsect"),
                             F::Integer<&C::GroupIndex>("groupindex", -1),
                         }};
    return L;
}

const Layer& StdButtonLayer() {
    using C = TspDataSkinStdButton;
    // Three levels deep: these keys add to ButtonLayer's, which add to ObjectLayer's. The main
    // menu bar button class is registered with this layer as well.
    static const Layer L{&ButtonLayer,
                         {
                             F::Word<&C::Command>("command", SkinWords::kCommand, cmDefault),
                             F::Rect<&C::RestoreRect>("restorerect"),
                             F::Rect<&C::RestoreActiveRect>("restoreactiverect"),
                             F::Rect<&C::RestoreDownRect>("restoredownrect"),
                             F::Rect<&C::RestoreInActiveRect>("restoreinactiverect"),
                             F::Text<&C::RestoreHint>("restorehint"),
                         },
                         {},
                         [](Root& R) {
                             // The cast holds because this layer is registered just for
                             // TspDataSkinStdButton and a class derived from it. Registering it
                             // for an unrelated class would make the cast invalid.
                             auto& B = static_cast<C&>(R);
                             // Hint comes from ObjectLayer and Command from this table, so both
                             // must be filled before this runs. A hint given by the skin wins.
                             // Without one, Hint "Minimize" with cmMinimize gives "Restore", while
                             // Hint "Close" leaves the text empty.
                             if (B.RestoreHint.empty()) B.RestoreHint = DefaultRestoreHint(B.Hint, B.Command);
                         }};
    return L;
}

const Layer& CaptionLayer() {
    using C = TspDataSkinCaption;
    // The table is joined from five groups, two of them shared templates that need C to have
    // members with the expected names. The list of key names after it holds the same 37 keys in a
    // different order, for example "light" ahead of "shadow". A key added or renamed in one list
    // must be changed in the other too, with identical spelling.
    static const Layer L{
        &ObjectLayer,
        JoinFields<Root>({{
                              F::Boolean<&C::DefaultCaption>("defaultcaption"),
                              F::Rect<&C::TextRect>("textrect"),
                          },
                          SkinObjectFields::FontKeys<C>(),
                          {
                              F::Word<&C::Alignment>("alignment", SkinWords::kAlignment, taCenter),
                              F::Boolean<&C::Shadow>("shadow"),
                              F::Colour<&C::ShadowColor>("shadowcolor"),
                              F::Boolean<&C::Light>("light"),
                              F::Colour<&C::LightColor>("lightcolor"),
                              F::Colour<&C::ActiveLightColor>("activelightcolor"),
                              F::Colour<&C::ActiveShadowColor>("activeshadowcolor"),
                              F::Rect<&C::FrameRect>("framerect"),
                              F::Rect<&C::ActiveFrameRect>("activeframerect"),
                              F::Rect<&C::FrameTextRect>("frametextrect"),
                              F::Integer<&C::FrameLeftOffset>("frameleftoffset", 0),
                              F::Integer<&C::FrameRightOffset>("framerightoffset", 0),
                              F::Boolean<&C::StretchEffect>("stretcheffect"),
                          },
                          SkinObjectFields::AnimationKeys<C>(),
                          {
                              F::Boolean<&C::FullFrame>("fullframe"),
                              F::Boolean<&C::VistaGlowEffect>("vistagloweffect"),
                              F::Boolean<&C::VistaGlowInActiveEffect>("vistaglowinactiveeffect"),
                              F::Boolean<&C::GlowEffect>("gloweffect"),
                              F::Boolean<&C::GlowInActiveEffect>("glowinactiveeffect"),
                              F::Integer<&C::GlowSize>("glowsize", kDefaultGlowSize),
                              F::Colour<&C::GlowColor>("glowcolor"),
                              F::Colour<&C::GlowActiveColor>("glowactivecolor"),
                              F::Integer<&C::GlowOffset>("glowoffset", 0),
                              F::Boolean<&C::ReflectionEffect>("reflectioneffect"),
                              F::Colour<&C::ReflectionColor>("reflactioncolor"),
                              F::Colour<&C::ReflectionActiveColor>("reflactionactivecolor"),
                              F::Integer<&C::ReflectionOffset>("reflectionoffset", 0),
                          }}),
        {"defaultcaption",   "textrect",           "fontname",
         "fontheight",       "fontstyle",          "fontcolor",
         "activefontcolor",  "alignment",          "light",
         "lightcolor",       "activelightcolor",   "shadow",
         "shadowcolor",      "activeshadowcolor",  "framerect",
         "activeframerect",  "frametextrect",      "frameleftoffset",
         "framerightoffset", "stretcheffect",      "animateskinrect",
         "framecount",       "animateinterval",    "inactiveanimation",
         "fullframe",        "vistagloweffect",    "vistaglowinactiveeffect",
         "gloweffect",       "glowinactiveeffect", "glowsize",
         "glowcolor",        "glowactivecolor",    "glowoffset",
         "reflectioneffect", "reflactioncolor",    "reflactionactivecolor",
         "reflectionoffset"}};
    return L;
}

// Hook for classes that never morph. ObjectLayer still has the "morphing" key, so a section may
// set the flag, and this clears it again.
void MorphingOff(Root& R) {
    R.Morphing = false;
}

const Layer& TrackBarLayer() {
    using C = TspDataSkinTrackBar;
    // The empty braces are the key name list that the caption layer fills. They must stay, since
    // the hook is the fourth member of the layer.
    static const Layer L{&ObjectLayer,
                         {
                             F::Rect<&C::ButtonRect>("buttonrect"),
                             F::Rect<&C::ActiveButtonRect>("activebuttonrect"),
                             F::Point<&C::BeginPoint>("beginpoint"),
                             F::Point<&C::EndPoint>("endpoint"),
                             F::Integer<&C::MinValue>("minvalue", 0),
                             F::Integer<&C::MaxValue>("maxvalue", 0),
                             F::Boolean<&C::MouseDownChangeValue>("mousedownchangevalue"),
                             F::Boolean<&C::ButtonTransparent>("buttontransparent"),
                             F::Colour<&C::ButtonTransparentColor>("buttontransparentcolor"),
                         },
                         {},
                         &MorphingOff};
    return L;
}

const Layer& GaugeLayer() {
    using C = TspDataSkinGauge;
    // Vertical is a bool, yet its key "kind" holds a word from a list and not a boolean. The
    // default 0 converts to false, so a gauge without the key is not vertical.
    static const Layer L{&ObjectLayer,
                         {
                             F::Integer<&C::MinValue>("minvalue", 0),
                             F::Integer<&C::MaxValue>("maxvalue", 0),
                             F::Word<&C::Vertical>("kind", SkinWords::kGauge, 0),
                         }};
    return L;
}

// The four keys the frame gauge and the frame regulator share.
template <class C> std::vector<TspField<Root>> FrameStripKeys() {
    // The two classes are siblings that each declare these members themselves, so no common base
    // could supply the member pointers. A class used as C must have all four under these names, or
    // the template does not compile.
    return {F::Integer<&C::MinValue>("minvalue", 0), F::Integer<&C::MaxValue>("maxvalue", 0),
            F::Integer<&C::CountFrames>("countframes", 0),
            F::Word<&C::FramesPlacement>("framesplacement", SkinWords::kFramesPlacement, fpHorizontal)};
}

const Layer& FrameGaugeLayer() {
    static const Layer L{&ObjectLayer, FrameStripKeys<TspDataSkinFrameGaugeObject>()};
    return L;
}

const Layer& FrameRegulatorLayer() {
    using C = TspDataSkinFrameRegulatorObject;
    // Built by a lambda called at once, so that "kind" can be appended to the shared keys while
    // the finished table stays const.
    static const Layer L = [] {
        Layer R{&ObjectLayer, FrameStripKeys<C>()};
        R.Fields.push_back(F::Word<&C::Kind>("kind", SkinWords::kRegulator, rkRound));
        return R;
    }();
    return L;
}

const Layer& LabelLayer() {
    using C = TspDataSkinLabel;
    // FontKeys cannot serve here because it builds its first key as "fontname". The other four
    // font keys repeat that group, so a change to their defaults there does not reach labels.
    static const Layer L{&ObjectLayer,
                         {
                             // Label sections spell the key "fontName"; key names match without case.
                             F::Text<&C::FontName>("fontName", SkinDefaults::kFontName).WrittenAs("fontname"),
                             F::Integer<&C::FontHeight>("fontheight", SkinDefaults::kFontHeight),
                             F::FontStyles<&C::FontStyle>("fontstyle"),
                             F::Colour<&C::FontColor>("fontcolor"),
                             F::Colour<&C::ActiveFontColor>("activefontcolor"),
                             F::Word<&C::Alignment>("alignment", SkinWords::kAlignment, taCenter),
                             F::Text<&C::TextValue>("textvalue"),
                         }};
    return L;
}

const Layer& BitLabelLayer() {
    using C = TspDataSkinBitLabel;
    // Symbols is a pointer to a list, which the constructor creates, so the table has an object to
    // work on from the start. The transparent colour defaults to magenta, the same value as the
    // member initialiser.
    static const Layer L{&ObjectLayer,
                         {
                             F::Text<&C::TextValue>("textvalue"),
                             F::Integer<&C::SymbolWidth>("symbolwidth", 0),
                             F::Integer<&C::SymbolHeight>("symbolheight", 0),
                             F::Lines<&C::Symbols>("symbols"),
                             F::Boolean<&C::Transparent>("transparent"),
                             F::Colour<&C::TransparentColor>("transparentcolor", 0xFF00FF),
                         },
                         {},
                         &MorphingOff};
    return L;
}

const Layer& SwitchLayer() {
    // Adds no keys: a switch is described by ObjectLayer's keys alone. It still has its own record
    // class, so a switch cannot be assigned to or from a plain object.
    static const Layer L{&ObjectLayer, {}};
    return L;
}

const Layer& AnimateLayer() {
    using C = TspDataSkinAnimate;
    // Shares the command and restore keys with the standard button but does not descend from it,
    // so the entries are repeated for this class's own members.
    static const Layer L{&ObjectLayer,
                         {
                             F::Integer<&C::CountFrames>("countframes", kDefaultAnimateFrames),
                             F::Boolean<&C::Cycle>("cycle"),
                             F::Boolean<&C::ButtonStyle>("buttonstyle"),
                             F::Integer<&C::TimerInterval>("timerinterval", kDefaultAnimateTimerInterval),
                             F::Word<&C::Command>("command", SkinWords::kCommand, cmDefault),
                             F::Rect<&C::DownSkinRect>("downskinrect"),
                             F::Rect<&C::RestoreRect>("restorerect"),
                             F::Rect<&C::RestoreActiveRect>("restoreactiverect"),
                             F::Rect<&C::RestoreDownRect>("restoredownrect"),
                             F::Rect<&C::RestoreInActiveRect>("restoreinactiverect"),
                             F::Text<&C::RestoreHint>("restorehint"),
                         },
                         {},
                         [](Root& R) {
                             auto& A = static_cast<C&>(R);
                             // A layer has a single hook, so the work of MorphingOff is done here
                             // together with the hint.
                             A.Morphing = false;
                             if (A.RestoreHint.empty()) A.RestoreHint = DefaultRestoreHint(A.Hint, A.Command);
                         }};
    return L;
}

} // namespace

std::string DefaultRestoreHint(const std::string& Hint, TStdCommand Command) {
    // Both the hint and the command must match, and the comparison is exact, case included. "Roll
    // Up" with cmRollUp gives "Restore"; "Maximize" with cmMinimize, or "maximize" with
    // cmMaximize, gives an empty string.
    const bool Restores = (Hint == "Maximize" && Command == cmMaximize) ||
                          (Hint == "Minimize" && Command == cmMinimize) ||
                          ((Hint == "RollUp" || Hint == "Roll Up") && Command == cmRollUp);
    return Restores ? "Restore" : "";
}

// ---- TspDataSkinObject ----------------------------------------------------------------------------

TspDataSkinObject::TspDataSkinObject(const std::string& AIDName) : IDName(AIDName) {}

// RecordClass() is virtual, so this one body reads the full chain of keys of the object's real
// class. A derived class needs its own record class for that, not an override of this method.
void TspDataSkinObject::LoadFromFile(TCustomIniFile* IniFile) {
    ReadFields(RecordClass().Layer(), *this, IniFile, IDName);
}

void TspDataSkinObject::SaveToFile(TCustomIniFile* IniFile) {
    WriteFields(RecordClass().Layer(), *this, IniFile, IDName);
}

// The name is copied along with the values, so the target afterwards loads from and saves to the
// section of Source. The class check comes first, so a mismatch throws before anything has
// changed.
void TspDataSkinObject::Assign(const TspDataSkinObject& Source) {
    AssignRecord(*this, Source);
}

// Classes are compared by the address of their record class, so a standard button and a main menu
// bar button with equal values are not the same. A class mismatch gives false here, where Assign
// throws.
bool TspDataSkinObject::SameValues(const TspDataSkinObject& Other) const {
    return SameRecord(*this, Other);
}

// Creates the list at once, because the destructor and the "symbols" field rely on the pointer.
// Constructor and destructor are defined here since the header merely forward declares
// TStringList, and unique_ptr needs the full type to delete it.
TspDataSkinBitLabel::TspDataSkinBitLabel(const std::string& AIDName)
    : TspDataSkinObject(AIDName), Symbols(std::make_unique<TStringList>()) {}

// Dereferences Symbols, so the list must not be moved out of or reset in a live object.
TspDataSkinBitLabel::~TspDataSkinBitLabel() {
    Symbols->Clear();
}

// A class that declares a record class needs a matching line here, or the program does not link.
// The definition also supplies a factory calling new with the section name, so the class must be
// constructible from one string and the caller owns the result. The layer must belong to the class
// itself or to one of its bases, because its member pointers and casts assume that type.
SP_RECORD_CLASS_DEF(Root, TspDataSkinObject, ObjectLayer)
SP_RECORD_CLASS_DEF(Root, TspDataUserObject, UserObjectLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinButton, ButtonLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinStdButton, StdButtonLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinMainMenuBarButton, StdButtonLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinCaption, CaptionLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinTrackBar, TrackBarLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinGauge, GaugeLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinFrameGaugeObject, FrameGaugeLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinFrameRegulatorObject, FrameRegulatorLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinLabel, LabelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinBitLabel, BitLabelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinSwitch, SwitchLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinAnimate, AnimateLayer)
