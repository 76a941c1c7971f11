/*
 * Ties the ini keys of each kind of skinned control to the members of its record, so that loading,
 * saving, copying and comparing run through tables instead of code per class. Each layer function
 * builds its table once, on its first call, and names the function of the layer it extends, which
 * forms a chain that ends at ControlLayer. The bindings at the end of the file give each record
 * class its layer. LoadFromFile and SaveToFile ask the virtual RecordClass for that layer, so the
 * base class methods handle the members of derived records too.
 */
#include "skin/model/SkinControlData.h"

#include "platform/core/Exception.h"
#include "platform/core/Strings.h"
#include "skin/model/SkinControlFields.h"
#include "skin/model/SkinDefaults.h"

using namespace SkinControlFields;

namespace {

// TColor keeps blue in its high byte, so 16711680, which is 255 * 65536, is full blue with no
// green or red.
constexpr TColor kDefaultStdLabelActiveColor = 16711680; // blue
// Lower bound that the hook of FrameControlLayer applies to the frame count.
constexpr int kMinFramesCount = 1;

// Extends the nine-slice keys with the font group and the looks of a button. Several key defaults
// differ from the member initialisers: GlowLayerPictureIndex starts at 0 in a new record, but
// becomes -1 when a section without that key is read. A record that was built and not loaded
// therefore does not hold the defaults given here.
const Layer& ButtonLayer() {
    using C = TspDataSkinButtonControl;
    // The layer takes two lists with the same 31 keys. The second has its own order:
    // "downfontcolor" stands before "disabledfontcolor", and "glowlayeroffsetright" before
    // "glowlayeroffsettop". A key added to one list has to be added to the other to keep the sets
    // equal.
    static const Layer L{
        &CustomControlLayer,
        Join({FontKeys<C>(),
              {
                  F::Colour<&C::ActiveFontColor>("activefontcolor"),
                  F::Colour<&C::DisabledFontColor>("disabledfontcolor"),
                  F::Colour<&C::DownFontColor>("downfontcolor"),
                  F::Boolean<&C::Morphing>("morphing"),
                  F::Word<&C::MorphKind>("morphkind", SkinWords::kMorph, mkDefault),
                  F::Rect<&C::ActiveSkinRect>("activeskinrect"),
                  F::Rect<&C::DownSkinRect>("downskinrect"),
                  F::Rect<&C::FocusedSkinRect>("focusedskinrect"),
                  F::Rect<&C::DisabledSkinRect>("disabledskinrect"),
                  F::Rect<&C::AnimateSkinRect>("animateskinrect"),
                  F::Integer<&C::FrameCount>("framecount", 0),
                  F::Integer<&C::AnimateInterval>("animateinterval", SkinDefaults::kAnimateInterval),
                  F::Boolean<&C::ShowFocus>("showfocus"),
                  F::Rect<&C::MenuMarkerFlatRect>("menumarkerflatrect"),
                  F::Rect<&C::MenuMarkerRect>("menumarkerrect"),
                  F::Rect<&C::MenuMarkerActiveRect>("menumarkeractiverect"),
                  F::Rect<&C::MenuMarkerDownRect>("menumarkerdownrect"),
                  F::Colour<&C::MenuMarkerTransparentColor>("menumarkertransparentcolor"),
                  F::Integer<&C::GlowLayerPictureIndex>("glowlayerpictureindex", -1),
                  F::Integer<&C::GlowLayerMaskPictureIndex>("glowlayermaskpictureindex", -1),
                  F::Integer<&C::GlowLayerOffsetLeft>("glowlayeroffsetleft", 0),
                  F::Integer<&C::GlowLayerOffsetTop>("glowlayeroffsettop", 0),
                  F::Integer<&C::GlowLayerOffsetRight>("glowlayeroffsetright", 0),
                  F::Integer<&C::GlowLayerOffsetBottom>("glowlayeroffsetbottom", 0),
                  F::Integer<&C::GlowLayerShowOffsetX>("glowlayershowoffsetx", 0),
                  F::Integer<&C::GlowLayerShowOffsetY>("glowlayershowoffsety", 0),
                  F::Integer<&C::GlowLayerAlphaBlendValue>("glowlayeralphablendvalue",
                                                           SkinDefaults::kGlowAlpha),
              }}),
        {"fontname",
         "fontheight",
         "fontstyle",
         "fontcolor",
         "activefontcolor",
         "downfontcolor",
         "disabledfontcolor",
         "morphing",
         "morphkind",
         "activeskinrect",
         "downskinrect",
         "focusedskinrect",
         "disabledskinrect",
         "animateskinrect",
         "framecount",
         "animateinterval",
         "showfocus",
         "menumarkerflatrect",
         "menumarkerrect",
         "menumarkeractiverect",
         "menumarkerdownrect",
         "menumarkertransparentcolor",
         "glowlayerpictureindex",
         "glowlayermaskpictureindex",
         "glowlayeroffsetleft",
         "glowlayeroffsetright",
         "glowlayeroffsettop",
         "glowlayeroffsetbottom",
         "glowlayershowoffsetx",
         "glowlayershowoffsety",
         "glowlayeralphablendvalue"}};
    return L;
}

// Adds one rect to the button keys. The parent is given as the address of the function
// ButtonLayer, not as a finished layer, so the chain does not depend on which table is built
// first.
const Layer& MenuButtonLayer() {
    using C = TspDataSkinMenuButtonControl;
    static const Layer L{&ButtonLayer, {F::Rect<&C::TrackButtonRect>("trackbuttonrect")}};
    return L;
}

// The disabled looks use keys that begin with "unenabled" here, while the button layer says
// "disabledfontcolor". The strings are the names stored in skin files, so they cannot be brought
// into line with each other without losing the values of existing skins.
const Layer& CheckRadioLayer() {
    using C = TspDataSkinCheckRadioControl;
    static const Layer L{&CustomControlLayer,
                         Join({FontKeys<C>(),
                               {
                                   F::Colour<&C::ActiveFontColor>("activefontcolor"),
                                   F::Colour<&C::UnEnabledFontColor>("unenabledfontcolor"),
                                   F::Colour<&C::FrameFontColor>("framefontcolor"),
                                   F::Boolean<&C::Morphing>("morphing"),
                                   F::Word<&C::MorphKind>("morphkind", SkinWords::kMorph, mkDefault),
                                   F::Rect<&C::ActiveSkinRect>("activeskinrect"),
                                   F::Rect<&C::CheckImageArea>("checkimagearea"),
                                   F::Rect<&C::TextArea>("textarea"),
                                   F::Rect<&C::CheckImageRect>("checkimagerect"),
                                   F::Rect<&C::UnCheckImageRect>("uncheckimagerect"),
                                   F::Rect<&C::ActiveCheckImageRect>("activecheckimagerect"),
                                   F::Rect<&C::ActiveUnCheckImageRect>("activeuncheckimagerect"),
                                   F::Rect<&C::UnEnabledCheckImageRect>("unenabledcheckimagerect"),
                                   F::Rect<&C::UnEnabledUnCheckImageRect>("unenableduncheckimagerect"),
                                   F::Rect<&C::GrayedCheckImageRect>("grayedcheckimagerect"),
                                   F::Rect<&C::ActiveGrayedCheckImageRect>("activegrayedcheckimagerect"),
                               }})};
    return L;
}

// Hangs directly under ControlLayer because its record derives from TspDataSkinControl and has no
// corner points or stretch flags. The blue default applies on reading only: a new record holds 0
// in ActiveFontColor until a section without "activefontcolor" is loaded.
const Layer& StdLabelLayer() {
    using C = TspDataSkinStdLabelControl;
    static const Layer L{
        &ControlLayer,
        Join({FontKeys<C>(),
              {F::Colour<&C::ActiveFontColor>("activefontcolor", kDefaultStdLabelActiveColor)}})};
    return L;
}

// The font group is all a label adds to the nine-slice keys. FontKeys is a template because each
// record declares its own FontName, FontHeight, FontStyle and FontColor; they have no common base
// that holds them.
const Layer& LabelLayer() {
    static const Layer L{&CustomControlLayer, FontKeys<TspDataSkinLabelControl>()};
    return L;
}

// Symbols is the one field in these tables that is held through a pointer. The constructor of the
// record creates the list, so it exists before the first load.
const Layer& BitLabelLayer() {
    using C = TspDataSkinBitLabelControl;
    static const Layer L{&CustomControlLayer,
                         {
                             F::Rect<&C::SkinTextRect>("skintextrect"),
                             F::Integer<&C::SymbolWidth>("symbolwidth", 0),
                             F::Integer<&C::SymbolHeight>("symbolheight", 0),
                             F::Lines<&C::Symbols>("symbols"),
                         }};
    return L;
}

// Join puts the three parts together in the order given, which keeps the font keys between
// "alignment" and "checkimagerect". A missing "alignment" reads as taCenter, although the member
// itself starts as TAlignment(0), and a missing "bgpictureindex" reads as -1 where the member
// starts at 0.
const Layer& PanelLayer() {
    using C = TspDataSkinPanelControl;
    static const Layer L{&CustomControlLayer,
                         Join({{
                                   F::Integer<&C::BGPictureIndex>("bgpictureindex", -1),
                                   F::Rect<&C::CaptionRect>("captionrect"),
                                   F::Word<&C::Alignment>("alignment", SkinWords::kAlignment, taCenter),
                               },
                               FontKeys<C>(),
                               {
                                   F::Rect<&C::CheckImageRect>("checkimagerect"),
                                   F::Rect<&C::UnCheckImageRect>("uncheckimagerect"),
                                   F::Rect<&C::MarkFrameRect>("markframerect"),
                                   F::Rect<&C::FrameRect>("framerect"),
                                   F::Rect<&C::FrameTextRect>("frametextrect"),
                                   F::Integer<&C::FrameLeftOffset>("frameleftoffset", 0),
                                   F::Integer<&C::FrameRightOffset>("framerightoffset", 0),
                                   F::Rect<&C::GripperRect>("gripperrect"),
                                   F::Boolean<&C::GripperTransparent>("grippertransparent"),
                                   F::Colour<&C::GripperTransparentColor>("grippertransparentcolor"),
                               }})};
    return L;
}

// A bevel record has two colours beyond the common keys. Like the standard label, it skips the
// nine-slice layer because its class derives straight from the root record.
const Layer& BevelLayer() {
    using C = TspDataSkinBevel;
    static const Layer L{&ControlLayer,
                         {F::Colour<&C::LightColor>("lightcolor"), F::Colour<&C::DarkColor>("darkcolor")}};
    return L;
}

// Uses the same three gripper keys as the panel layer, but they are bound to the splitter's own
// members. The two classes are unrelated below TspDataSkinCustomControl, so a change to one table
// does not reach the other.
const Layer& SplitterLayer() {
    using C = TspDataSkinSplitterControl;
    static const Layer L{&CustomControlLayer,
                         {
                             F::Rect<&C::GripperRect>("gripperrect"),
                             F::Boolean<&C::GripperTransparent>("grippertransparent"),
                             F::Colour<&C::GripperTransparentColor>("grippertransparentcolor"),
                         }};
    return L;
}

// The keys fall into three runs: the progress geometry, the font group, and the fill and animation
// settings. Both timer intervals default to 0 and both frame counts to 0, unlike the button layer,
// which takes its animation interval from SkinDefaults.
const Layer& GaugeLayer() {
    using C = TspDataSkinGaugeControl;
    static const Layer L{
        &CustomControlLayer,
        Join({{
                  F::Rect<&C::ProgressArea>("progressarea"),
                  F::Rect<&C::ProgressRect>("progressrect"),
                  F::Integer<&C::BeginOffset>("beginoffset", 0),
                  F::Integer<&C::EndOffset>("endoffset", 0),
                  F::Boolean<&C::Vertical>("vertical"),
              },
              FontKeys<C>(),
              {
                  F::Boolean<&C::ProgressTransparent>("progresstransparent"),
                  F::Colour<&C::ProgressTransparentColor>("progresstransparentcolor"),
                  F::Boolean<&C::ProgressStretch>("progressstretch"),
                  F::Rect<&C::AnimationSkinRect>("animationskinrect"),
                  F::Integer<&C::AnimationCountFrames>("animationcountframes", 0),
                  F::Integer<&C::AnimationTimerInterval>("animationtimerinterval", 0),
                  F::Rect<&C::ProgressAnimationSkinRect>("progressanimationskinrect"),
                  F::Integer<&C::ProgressAnimationCountFrames>("progressanimationcountframes", 0),
                  F::Integer<&C::ProgressAnimationTimerInterval>("progressanimationtimerinterval", 0),
                  F::Integer<&C::AnimationBeginOffset>("animationbeginoffset", 0),
                  F::Integer<&C::AnimationEndOffset>("animationendoffset", 0),
              }})};
    return L;
}

// Has no font keys, since the record declares no font members. Its entries are all rects, flags
// and one colour, and none of them is given a default here.
const Layer& TrackBarLayer() {
    using C = TspDataSkinTrackBarControl;
    static const Layer L{&CustomControlLayer,
                         {
                             F::Rect<&C::ActiveSkinRect>("activeskinrect"),
                             F::Rect<&C::TrackArea>("trackarea"),
                             F::Rect<&C::ButtonRect>("buttonrect"),
                             F::Rect<&C::ActiveButtonRect>("activebuttonrect"),
                             F::Boolean<&C::Vertical>("vertical"),
                             F::Boolean<&C::ButtonTransparent>("buttontransparent"),
                             F::Colour<&C::ButtonTransparentColor>("buttontransparentcolor"),
                         }};
    return L;
}

// Shared by the plain frame record and by the animate, switch and frame gauge records, and
// extended by the regulator layer. The empty third argument gives no separate key order; it has to
// be there so that the hook can follow as the fourth.
const Layer& FrameControlLayer() {
    using C = TspDataSkinFrameControl;
    static const Layer L{
        &ControlLayer,
        {
            F::Integer<&C::FramesCount>("framescount", 1),
            F::Word<&C::FramesPlacement>("framesplacement", SkinWords::kFramesPlacement, fpHorizontal),
        },
        {},
        [](Root& R) {
            // The hook receives the root type, so it has to cast down. The cast holds only while
            // this layer is bound to TspDataSkinFrameControl and classes derived from it, as the
            // bindings at the end of the file do.
            auto& FC = static_cast<C&>(R);
            // Keeps the count usable as a divisor and as a loop bound: 0 or -3 in the file becomes
            // 1, while 4 stays 4. A missing key already reads as 1.
            if (FC.FramesCount < kMinFramesCount) FC.FramesCount = kMinFramesCount;
        }};
    return L;
}

// Adds the regulator kind to the frame keys. A section without "kind" reads as rkRound, which is
// also what the member starts with.
const Layer& FrameRegulatorLayer() {
    using C = TspDataSkinFrameRegulator;
    static const Layer L{&FrameControlLayer, {F::Word<&C::Kind>("kind", SkinWords::kRegulator, rkRound)}};
    return L;
}

} // namespace

// Root of every chain, marked by the null parent. Its four keys therefore belong to each control
// record. The three indexes default to -1, which cannot be a position in a list, so a missing key
// does not select entry 0.
const Layer& ControlLayer() {
    static const Layer L{nullptr,
                         {
                             F::Integer<&Root::PictureIndex>("pictureindex", -1),
                             F::Integer<&Root::MaskPictureIndex>("maskpictureindex", -1),
                             F::Integer<&Root::CursorIndex>("cursorindex", -1),
                             F::Rect<&Root::SkinRect>("skinrect"),
                         }};
    return L;
}

// Middle layer for the records that derive from TspDataSkinCustomControl. The closing list repeats
// the eleven keys in another order, with "stretcheffect" ahead of the four side flags, and has to
// be kept in step with the fields above it.
const Layer& CustomControlLayer() {
    using C = TspDataSkinCustomControl;
    static const Layer L{&ControlLayer,
                         {
                             F::Point<&C::LTPoint>("lefttoppoint"),
                             F::Point<&C::RTPoint>("righttoppoint"),
                             F::Point<&C::LBPoint>("leftbottompoint"),
                             F::Point<&C::RBPoint>("rightbottompoint"),
                             F::Rect<&C::ClientRect>("clientrect"),
                             F::Boolean<&C::LeftStretch>("leftstretch"),
                             F::Boolean<&C::TopStretch>("topstretch"),
                             F::Boolean<&C::RightStretch>("rightstretch"),
                             F::Boolean<&C::BottomStretch>("bottomstretch"),
                             F::Boolean<&C::StretchEffect>("stretcheffect"),
                             F::Word<&C::StretchType>("stretchtype", SkinWords::kStretch, spstFull),
                         },
                         {"lefttoppoint", "righttoppoint", "leftbottompoint", "rightbottompoint",
                          "clientrect", "stretcheffect", "leftstretch", "topstretch", "rightstretch",
                          "bottomstretch", "stretchtype"}};
    return L;
}

// ---- TspDataSkinControl ---------------------------------------------------------------------------

TspDataSkinControl::TspDataSkinControl(const std::string& AIDName) : IDName(AIDName) {}

// RecordClass is virtual, so a menu button loaded through a base pointer uses MenuButtonLayer,
// whose chain runs on through ButtonLayer and CustomControlLayer to ControlLayer. IDName is the
// section name and must be set before the call; the constructor does that.
void TspDataSkinControl::LoadFromFile(TCustomIniFile* IniFile) {
    ReadFields(RecordClass().Layer(), *this, IniFile, IDName);
}

void TspDataSkinControl::SaveToFile(TCustomIniFile* IniFile) {
    WriteFields(RecordClass().Layer(), *this, IniFile, IDName);
}

// Copying goes through the record helper because the bit label record owns its Symbols through a
// unique_ptr, which rules out the built-in copy assignment for that class.
void TspDataSkinControl::Assign(const TspDataSkinControl& Source) {
    AssignRecord(*this, Source);
}

bool TspDataSkinControl::SameValues(const TspDataSkinControl& Other) const {
    return SameRecord(*this, Other);
}

// Creates the list at once, so Symbols is not null in a record that has yet to be loaded.
TspDataSkinBitLabelControl::TspDataSkinBitLabelControl(const std::string& AIDName)
    : TspDataSkinCustomControl(AIDName), Symbols(std::make_unique<TStringList>()) {}

// Defined here and not in the header, which only declares TStringList by name: deleting through
// the unique_ptr needs the full type.
TspDataSkinBitLabelControl::~TspDataSkinBitLabelControl() = default;

// Pairs each record class with the function that supplies its layer. The animate, switch and frame
// gauge records add no members, so they reuse FrameControlLayer, yet each remains a class of its
// own and Assign does not mix them. A new record class needs its own line here, with either a new
// layer or that of its base if it adds no keys.
SP_RECORD_CLASS_DEF(Root, TspDataSkinControl, ControlLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinCustomControl, CustomControlLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinButtonControl, ButtonLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinMenuButtonControl, MenuButtonLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinCheckRadioControl, CheckRadioLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinStdLabelControl, StdLabelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinLabelControl, LabelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinBitLabelControl, BitLabelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinPanelControl, PanelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinBevel, BevelLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinSplitterControl, SplitterLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinGaugeControl, GaugeLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinTrackBarControl, TrackBarLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinFrameControl, FrameControlLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinAnimateControl, FrameControlLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinSwitchControl, FrameControlLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinFrameGauge, FrameControlLayer)
SP_RECORD_CLASS_DEF(Root, TspDataSkinFrameRegulator, FrameRegulatorLayer)
