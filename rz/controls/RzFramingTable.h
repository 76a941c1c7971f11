/*
 * Each builder wraps a getter and setter pair in a table entry holding a name, a kind and two
 * functions that carry the value as text. Writing parses the text and calls the setter; reading
 * calls the getter and formats its result, so both directions must agree on the spelling. A
 * separate function hooks the old property names into form loading and passes their values to the
 * same setters.
 */
#pragma once
// Builds the by-name framing table of a framed class from its getters and setters, so that a frame
// controller reaches the class's framing properties through their names and texts.

#include "platform/core/Filer.h"
#include "platform/core/Text.h"
#include "rz/base/RzFraming.h"
#include "rz/base/RzOldPropReader.h"

#include <string>
#include <vector>

namespace rz_framing {

inline std::string BoolText(bool Value) {
    return Value ? "True" : "False";
}

// The cast to T is unchecked, here and in the builders below, so an entry may only be used on
// controls of the class it was built for. The comparison is exact: "True" sets true, while "true"
// or any other text sets false.
template <class T>
TRzFramingProperty Boolean(const char* Name, bool (T::*Get)() const, void (T::*Set)(bool)) {
    return {Name, fkBoolean,
            [Set](TControl* C, const std::string& V) { (static_cast<T*>(C)->*Set)(V == "True"); },
            [Get](TControl* C) { return BoolText((static_cast<T*>(C)->*Get)()); }};
}

// The text is the colour's number in decimal, not its name: clRed, 0x0000FF, becomes "255".
template <class T>
TRzFramingProperty Color(const char* Name, TColor (T::*Get)() const, void (T::*Set)(TColor)) {
    return {Name, fkColor,
            [Set](TControl* C, const std::string& V) {
                (static_cast<T*>(C)->*Set)(static_cast<TColor>(StrToInt(V)));
            },
            [Get](TControl* C) { return IntToStr(static_cast<int>((static_cast<T*>(C)->*Get)())); }};
}

template <class T>
TRzFramingProperty Style(const char* Name, TFrameStyle (T::*Get)() const, void (T::*Set)(TFrameStyle)) {
    return {Name, fkFrameStyle,
            [Set](TControl* C, const std::string& V) {
                TFrameStyleEx S;
                // Text that names no frame style leaves the property as it was.
                if (TextToFrameStyle(V, S)) (static_cast<T*>(C)->*Set)(S);
            },
            [Get](TControl* C) { return FrameStyleToText((static_cast<T*>(C)->*Get)()); }};
}

template <class T>
TRzFramingProperty Sides(const char* Name, TSides (T::*Get)() const, void (T::*Set)(TSides)) {
    return {Name, fkSides,
            [Set](TControl* C, const std::string& V) { (static_cast<T*>(C)->*Set)(TextToSides(V)); },
            [Get](TControl* C) { return SidesToText((static_cast<T*>(C)->*Get)()); }};
}

// Text other than "fpCustomFraming" selects fpXPThemes, so unknown text changes the property,
// unlike in Style.
template <class T>
TRzFramingProperty Preference(const char* Name, TFramingPreference (T::*Get)() const,
                              void (T::*Set)(TFramingPreference)) {
    return {Name, fkFramingPreference,
            [Set](TControl* C, const std::string& V) {
                (static_cast<T*>(C)->*Set)(V == "fpCustomFraming" ? fpCustomFraming : fpXPThemes);
            },
            [Get](TControl* C) {
                return std::string((static_cast<T*>(C)->*Get)() == fpCustomFraming ? "fpCustomFraming"
                                                                                   : "fpXPThemes");
            }};
}

// The framing properties older form files stored under other names: read into today's, never written.
template <class T> void DefineOldFramingProperties(TFiler* Filer, T* Control) {
    Filer->DefineProperty(
        "FrameFlat",
        [Control](TReader* Reader) {
            // Read before anything is decided, because the reader must move past the value even
            // when it is false.
            const bool Flat = Reader->ReadBoolean();
            Control->SetFrameHotTrack(Flat);
            // The flat look is a plain fsStatus frame that turns fsLowered when hot. A
            // FrameFocusStyle read after this replaces the fsLowered.
            if (Flat) {
                Control->SetFrameStyle(fsStatus);
                Control->SetFrameHotStyle(fsLowered);
            }
        },
        &TRzOldPropReader::WriteOldProp, false);
    Filer->DefineProperty(
        "FrameFocusStyle",
        [Control](TReader* Reader) {
            TFrameStyleEx Style;
            // The identifier is consumed in any case; the hot style changes only if the text is a
            // known style.
            if (TextToFrameStyle(Reader->ReadIdent(), Style)) Control->SetFrameHotStyle(Style);
        },
        &TRzOldPropReader::WriteOldProp, false);
    // The control is not handed to this handler, unlike the two above.
    Filer->DefineProperty("FrameFlatStyle", &TRzOldPropReader::ReadOldIdentProp,
                          &TRzOldPropReader::WriteOldProp, false);
}

} // namespace rz_framing
