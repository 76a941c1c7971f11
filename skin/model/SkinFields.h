#pragma once
// Field tables of the skin descriptions. Each description class lists its keys once: the key, the
// kind of value and its text form, the default a missing key reads as, the field that holds it, the
// order in which the writer puts them and the rules that run after reading or before writing. Reading,
// writing, copying and comparing a description all follow from its table, so a class adds keys by
// adding rows, and every class reads and writes the same encodings.
//
// A table is a chain of layers: a class's layer names the layer of the class it inherits its keys
// from (the reader reads the inherited keys first, the writer writes them first) or none, when the
// class reads only its own keys. Root is the root of a description family (frame objects, controls,
// the popup window ...); fields of descendants are reached through a checked downcast.

#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinWords.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

enum class TspFieldKind { Integer, Colour, Boolean, Rect, Point, Text, FontStyles, Word, LineStrings };

template <class Root> struct TspField {
    const char* Key = "";      // the key the reader looks up (key names match without regard to case)
    const char* WriteKey = ""; // the spelling the writer uses
    TspFieldKind Kind = TspFieldKind::Integer;
    int DefaultInt = 0;                 // integer, colour, boolean and word kinds
    const char* DefaultText = "";       // text kind
    const TspWordList* Words = nullptr; // word kind
    void (*Read)(const TspField&, Root&, TCustomIniFile*, const std::string&) = nullptr;
    void (*Write)(const TspField&, Root&, TCustomIniFile*, const std::string&) = nullptr;
    void (*Copy)(Root&, const Root&) = nullptr;
    bool (*Equal)(const Root&, const Root&) = nullptr;

    // The same field written under another spelling of its key.
    TspField WrittenAs(const char* Spelling) const {
        TspField F = *this;
        F.WriteKey = Spelling;
        return F;
    }
};

template <class Root> struct TspFieldLayer {
    using TInherited = const TspFieldLayer& (*)();
    using TRule = void (*)(Root&);
    TspFieldLayer(TInherited AInherited, std::vector<TspField<Root>> AFields,
                  std::vector<std::string> AWriteOrder = {}, TRule AAfterRead = nullptr,
                  TRule ABeforeWrite = nullptr)
        : Inherited(AInherited), Fields(std::move(AFields)), WriteOrder(std::move(AWriteOrder)),
          AfterRead(AAfterRead), BeforeWrite(ABeforeWrite) {}
    TInherited Inherited = nullptr;     // null: the class reads only its own keys
    std::vector<TspField<Root>> Fields; // in reading order
    // Read keys in the order the writer writes them; empty when it writes in reading order.
    std::vector<std::string> WriteOrder;
    TRule AfterRead = nullptr;   // rules applied once the layer's keys are read
    TRule BeforeWrite = nullptr; // rules applied before anything of the record is written
};

// One description class: its name, its layer, and how to make one.
template <class Root> struct TspRecordClass {
    const char* ClassName;
    const TspFieldLayer<Root>& (*Layer)();
    Root* (*Create)(const std::string& IDName);
    bool (*IsA)(const Root&); // true for the class and its descendants
};

// ---- building fields ------------------------------------------------------------------------------

namespace SkinFieldsDetail {

template <class T> struct MemberTraits;
template <class C, class V> struct MemberTraits<V C::*> {
    using Owner = C;
    using Value = V;
};

template <class Root, auto M> typename MemberTraits<decltype(M)>::Value& Ref(Root& R) {
    using Owner = typename MemberTraits<decltype(M)>::Owner;
    return static_cast<Owner&>(R).*M;
}
template <class Root, auto M> const typename MemberTraits<decltype(M)>::Value& Ref(const Root& R) {
    using Owner = typename MemberTraits<decltype(M)>::Owner;
    return static_cast<const Owner&>(R).*M;
}

using TStringListPtr = std::unique_ptr<TStringList>;

template <class Root, auto M>
void ReadOne(const TspField<Root>& F, Root& R, TCustomIniFile* Ini, const std::string& Section) {
    using V = typename MemberTraits<decltype(M)>::Value;
    V& Field = Ref<Root, M>(R);
    if constexpr (std::is_same_v<V, TRect>)
        Field = ReadRect(Ini, Section, F.Key);
    else if constexpr (std::is_same_v<V, TPoint>)
        Field = ReadPoint(Ini, Section, F.Key);
    else if constexpr (std::is_same_v<V, std::string>)
        Field = Ini->ReadString(Section, F.Key, F.DefaultText);
    else if constexpr (std::is_same_v<V, TFontStyles>)
        Field = ReadFontStyles(Ini, Section, F.Key);
    else if constexpr (std::is_same_v<V, TStringListPtr>)
        ReadStrings(Ini, Section, F.Key, Field.get());
    else if constexpr (std::is_same_v<V, bool>)
        Field = F.Kind == TspFieldKind::Word ? ReadWord(Ini, Section, F.Key, *F.Words, F.DefaultInt) != 0
                                             : ReadBoolean(Ini, Section, F.Key);
    else if constexpr (std::is_enum_v<V>)
        Field = static_cast<V>(ReadWord(Ini, Section, F.Key, *F.Words, F.DefaultInt));
    else if (IsFontHeightKey(F.Key))
        Field = ReadFontHeight(Ini, Section, F.Key, F.DefaultInt);
    else
        Field = Ini->ReadInteger(Section, F.Key, F.DefaultInt);
}

template <class Root, auto M>
void WriteOne(const TspField<Root>& F, Root& R, TCustomIniFile* Ini, const std::string& Section) {
    using V = typename MemberTraits<decltype(M)>::Value;
    V& Field = Ref<Root, M>(R);
    if constexpr (std::is_same_v<V, TRect>)
        WriteRect(Ini, Section, F.WriteKey, Field);
    else if constexpr (std::is_same_v<V, TPoint>)
        WritePoint(Ini, Section, F.WriteKey, Field);
    else if constexpr (std::is_same_v<V, std::string>)
        Ini->WriteString(Section, F.WriteKey, Field);
    else if constexpr (std::is_same_v<V, TFontStyles>)
        WriteFontStyles(Ini, Section, F.WriteKey, Field);
    else if constexpr (std::is_same_v<V, TStringListPtr>)
        WriteStrings(Ini, Section, F.WriteKey, Field.get());
    else if constexpr (std::is_same_v<V, bool>) {
        if (F.Kind == TspFieldKind::Word)
            WriteWord(Ini, Section, F.WriteKey, *F.Words, Field ? 1 : 0);
        else
            WriteBoolean(Ini, Section, F.WriteKey, Field);
    } else if constexpr (std::is_enum_v<V>)
        WriteWord(Ini, Section, F.WriteKey, *F.Words, static_cast<int>(Field));
    else
        Ini->WriteInteger(Section, F.WriteKey, Field);
}

template <class Root, auto M> void CopyOne(Root& Dest, const Root& Source) {
    using V = typename MemberTraits<decltype(M)>::Value;
    if constexpr (std::is_same_v<V, TStringListPtr>)
        Ref<Root, M>(Dest)->Assign(Ref<Root, M>(Source).get());
    else
        Ref<Root, M>(Dest) = Ref<Root, M>(Source);
}

template <class Root, auto M> bool EqualOne(const Root& A, const Root& B) {
    using V = typename MemberTraits<decltype(M)>::Value;
    const V& X = Ref<Root, M>(A);
    const V& Y = Ref<Root, M>(B);
    if constexpr (std::is_same_v<V, TStringListPtr>)
        return X->Text() == Y->Text();
    else if constexpr (std::is_same_v<V, TRect>)
        return EqRects(X, Y);
    else if constexpr (std::is_same_v<V, TPoint>)
        return EqPoints(X, Y);
    else
        return X == Y;
}

template <class Root, auto M, class Expected> TspField<Root> Make(const char* Key, TspFieldKind Kind) {
    using V = typename MemberTraits<decltype(M)>::Value;
    static_assert(std::is_same_v<V, Expected>, "the field's type does not match its kind");
    static_assert(std::is_base_of_v<Root, typename MemberTraits<decltype(M)>::Owner> ||
                  std::is_same_v<Root, typename MemberTraits<decltype(M)>::Owner>);
    TspField<Root> F;
    F.Key = Key;
    F.WriteKey = Key;
    F.Kind = Kind;
    F.Read = &ReadOne<Root, M>;
    F.Write = &WriteOne<Root, M>;
    F.Copy = &CopyOne<Root, M>;
    F.Equal = &EqualOne<Root, M>;
    return F;
}

} // namespace SkinFieldsDetail

// The field makers of one description family:
// TspFields<TspDataSkinObject>::Rect<&TspDataSkinObject::SkinRect>("skinrect").
template <class Root> struct TspFields {
    template <auto M> static TspField<Root> Integer(const char* Key, int Default) {
        auto F = SkinFieldsDetail::Make<Root, M, int>(Key, TspFieldKind::Integer);
        F.DefaultInt = Default;
        return F;
    }
    template <auto M> static TspField<Root> Colour(const char* Key, int Default = 0) {
        auto F = SkinFieldsDetail::Make<Root, M, TColor>(Key, TspFieldKind::Colour);
        F.DefaultInt = Default;
        return F;
    }
    template <auto M> static TspField<Root> Boolean(const char* Key) {
        return SkinFieldsDetail::Make<Root, M, bool>(Key, TspFieldKind::Boolean);
    }
    template <auto M> static TspField<Root> Rect(const char* Key) {
        return SkinFieldsDetail::Make<Root, M, TRect>(Key, TspFieldKind::Rect);
    }
    template <auto M> static TspField<Root> Point(const char* Key) {
        return SkinFieldsDetail::Make<Root, M, TPoint>(Key, TspFieldKind::Point);
    }
    template <auto M> static TspField<Root> Text(const char* Key, const char* Default = "") {
        auto F = SkinFieldsDetail::Make<Root, M, std::string>(Key, TspFieldKind::Text);
        F.DefaultText = Default;
        return F;
    }
    template <auto M> static TspField<Root> FontStyles(const char* Key) {
        return SkinFieldsDetail::Make<Root, M, TFontStyles>(Key, TspFieldKind::FontStyles);
    }
    // A word value stored as an enumeration (or, for a two-word list, as a flag).
    template <auto M> static TspField<Root> Word(const char* Key, const TspWordList& Words, int Default) {
        using V = typename SkinFieldsDetail::MemberTraits<decltype(M)>::Value;
        auto F = SkinFieldsDetail::Make<Root, M, V>(Key, TspFieldKind::Word);
        static_assert(std::is_enum_v<V> || std::is_same_v<V, bool>);
        F.DefaultInt = Default;
        F.Words = &Words;
        return F;
    }
    template <auto M> static TspField<Root> Lines(const char* Key) {
        return SkinFieldsDetail::Make<Root, M, std::unique_ptr<TStringList>>(Key, TspFieldKind::LineStrings);
    }
};

// The key groups Parts one after another, as one field list.
template <class Root>
std::vector<TspField<Root>> JoinFields(std::initializer_list<std::vector<TspField<Root>>> Parts) {
    std::vector<TspField<Root>> R;
    for (const auto& P : Parts)
        R.insert(R.end(), P.begin(), P.end());
    return R;
}

// ---- using a table --------------------------------------------------------------------------------

// The layers of a class from the first inherited one to the class's own.
template <class Root> std::vector<const TspFieldLayer<Root>*> LayerChain(const TspFieldLayer<Root>& Layer) {
    std::vector<const TspFieldLayer<Root>*> Chain;
    for (const TspFieldLayer<Root>* L = &Layer; L; L = L->Inherited ? &L->Inherited() : nullptr)
        Chain.insert(Chain.begin(), L);
    return Chain;
}

// Every field of a class in reading order.
template <class Root> std::vector<const TspField<Root>*> ReadOrder(const TspFieldLayer<Root>& Layer) {
    std::vector<const TspField<Root>*> Fields;
    for (const auto* L : LayerChain(Layer))
        for (const auto& F : L->Fields)
            Fields.push_back(&F);
    return Fields;
}

// Every field of a class in writing order.
template <class Root> std::vector<const TspField<Root>*> WriteOrder(const TspFieldLayer<Root>& Layer) {
    std::vector<const TspField<Root>*> Fields;
    for (const auto* L : LayerChain(Layer)) {
        if (L->WriteOrder.empty()) {
            for (const auto& F : L->Fields)
                Fields.push_back(&F);
            continue;
        }
        for (const auto& Key : L->WriteOrder)
            for (const auto& F : L->Fields)
                if (Key == F.Key) Fields.push_back(&F);
    }
    return Fields;
}

// Reads the keys of the class from Section, inherited keys first, each layer's rules after its keys.
template <class Root>
void ReadFields(const TspFieldLayer<Root>& Layer, Root& Record, TCustomIniFile* Ini,
                const std::string& Section) {
    for (const auto* L : LayerChain(Layer)) {
        for (const auto& F : L->Fields)
            F.Read(F, Record, Ini, Section);
        if (L->AfterRead) L->AfterRead(Record);
    }
}

// Erases Section and writes every key of the class in writing order.
template <class Root>
void WriteFields(const TspFieldLayer<Root>& Layer, Root& Record, TCustomIniFile* Ini,
                 const std::string& Section) {
    for (const auto* L : LayerChain(Layer))
        if (L->BeforeWrite) L->BeforeWrite(Record);
    Ini->EraseSection(Section);
    for (const auto* F : WriteOrder(Layer))
        F->Write(*F, Record, Ini, Section);
}

template <class Root> void CopyFields(const TspFieldLayer<Root>& Layer, Root& Dest, const Root& Source) {
    for (const auto* F : ReadOrder(Layer))
        F->Copy(Dest, Source);
}

template <class Root> bool EqualFields(const TspFieldLayer<Root>& Layer, const Root& A, const Root& B) {
    for (const auto* F : ReadOrder(Layer))
        if (!F->Equal(A, B)) return false;
    return true;
}
