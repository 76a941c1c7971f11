#pragma once
// What every description family shares: the class of a record, and the declarations a record class
// makes to name its class and its field table.

#include "platform/core/Exception.h"
#include "skin/model/SkinFields.h"

// Whether R is a C or descends from it.
template <class C, class Root> bool IsRecordOf(const Root& R) {
    if constexpr (std::is_same_v<C, Root>)
        return true;
    else
        return dynamic_cast<const C*>(&R) != nullptr;
}

// Declares the class's own record class (Class) and the virtual that answers it for an object.
#define SP_RECORD_CLASS_DECL(Root)                                                                           \
public:                                                                                                      \
    static const TspRecordClass<Root>& Class();                                                              \
    const TspRecordClass<Root>& RecordClass() const override {                                               \
        return Class();                                                                                      \
    }

// Defines Class() of C, a record class of the family Root whose fields are the layer LayerFn.
#define SP_RECORD_CLASS_DEF(Root, C, LayerFn)                                                                \
    const TspRecordClass<Root>& C::Class() {                                                                 \
        static const TspRecordClass<Root> Info{                                                              \
            #C, &LayerFn, [](const std::string& IDName) -> Root* { return new C(IDName); },                  \
            &IsRecordOf<C, Root>};                                                                           \
        return Info;                                                                                         \
    }

// Copies every value and the name of a record of the same class; EConvertError for another class.
template <class Root> void AssignRecord(Root& Dest, const Root& Source) {
    if (&Source.RecordClass() != &Dest.RecordClass())
        throw EConvertError(ErrorText::kAssignError,
                            {Source.RecordClass().ClassName, Dest.RecordClass().ClassName});
    Dest.IDName = Source.IDName;
    CopyFields(Dest.RecordClass().Layer(), Dest, Source);
}

// Whether two records are of the same class with the same name and values.
template <class Root> bool SameRecord(const Root& A, const Root& B) {
    return &A.RecordClass() == &B.RecordClass() && A.IDName == B.IDName &&
           EqualFields(A.RecordClass().Layer(), A, B);
}
