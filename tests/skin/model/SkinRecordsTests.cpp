// The description records read and write every key through their field tables: these tests walk the
// tables of every class, so a key added to a table is covered at once.

#include "platform/core/Exception.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinTypeWords.h"
#include "skin/model/SkinViewData.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The key lines of each section of the file that lists what every description writes by default.
std::map<std::string, Lines> ExpectedWrites() {
    // If the list cannot be opened, the loop reads nothing and the map stays empty, so the caller
    // fails on the first section it looks up instead of passing quietly.
    std::ifstream In(testing_support::SourceDir() + "/tests/skin/model/records-written.ini");
    std::map<std::string, Lines> Sections;
    std::string Line, Current;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == ';') continue;
        // A header must end right at its closing bracket, since two characters are cut off
        // whatever they are: "[SKINCOLORS]" becomes "SKINCOLORS", while a trailing blank would
        // leave the bracket in the name.
        if (Line[0] == '[')
            Current = Line.substr(1, Line.size() - 2);
        else
            Sections[Current].push_back(Line);
    }
    return Sections;
}

// The "key=value" lines the INI holds for a section, in order.
Lines SectionLines(TMemIniFile& Ini, const std::string& Section) {
    // Order is kept on purpose: callers compare the result with the expected lines as vectors, so
    // a key written in the wrong place fails just as a wrong value does.
    TStringList Values;
    Ini.ReadSectionValues(Section, &Values);
    Lines Result;
    for (int I = 0; I < Values.Count(); ++I)
        Result.push_back(Values.Get(I));
    return Result;
}

// The pointers refer to the descriptors that the word table itself hands out. The type word tests
// compare those descriptors by address, so they must not be copied here.
template <class Root>
std::vector<const TspRecordClass<Root>*> ClassesOf(const std::vector<TspTypeWord<Root>>& Words) {
    std::vector<const TspRecordClass<Root>*> Classes;
    for (const auto& W : Words)
        Classes.push_back(&W.Class());
    return Classes;
}

std::vector<const TspRecordClass<TspDataSkinObject>*> AllObjectClasses() {
    auto C = ClassesOf(ObjectTypeWords());
    // The base class has no type word, so the word table does not lead to it. It is added by hand
    // to have its own defaults and round trip tested.
    C.push_back(&TspDataSkinObject::Class());
    return C;
}

std::vector<const TspRecordClass<TspDataSkinControl>*> AllControlClasses() {
    auto C = ClassesOf(ControlTypeWords());
    // Three control classes serve as bases without a type word of their own and have to be listed
    // here. A new class without a word needs the same, or these tests pass it by.
    C.push_back(&TspDataSkinControl::Class());
    C.push_back(&TspDataSkinCustomControl::Class());
    C.push_back(&TspDataSkinFrameControl::Class());
    return C;
}

// Reads a record of the class from Source (section = class name) and writes it into a fresh INI.
template <class Root>
std::unique_ptr<Root> LoadRecord(const TspRecordClass<Root>& Class, TMemIniFile& Source) {
    // The name given to Create is also the section the record reads and writes, so the class name
    // serves as the section name in the callers. The caller owns the new record.
    std::unique_ptr<Root> R(Class.Create(Class.ClassName));
    R->LoadFromFile(&Source);
    return R;
}

// Saves into a fresh INI, so the lines returned come from this one save and not from the source
// the record was read from. Section must be the name the record was created with.
template <class Root> Lines WrittenLines(Root& Record, const std::string& Section) {
    TMemIniFile Out("");
    Record.SaveToFile(&Out);
    return SectionLines(Out, Section);
}

// ---- defaults and writer order --------------------------------------------------------------------

TEST(SkinRecords, EmptySectionsReadDefaultsAndWriteEveryKeyInWriterOrder) {
    const auto Expected = ExpectedWrites();
    std::set<std::string> Covered;
    TMemIniFile Empty("");
    // The ASSERT inside the lambda leaves the lambda and not the test, so one section missing from
    // the list is reported and the remaining classes are still checked.
    auto Check = [&](const std::string& Section, const Lines& Written) {
        Covered.insert(Section);
        auto It = Expected.find(Section);
        ASSERT_NE(It, Expected.end()) << Section;
        // Comparing whole vectors catches a missing key, an extra key, a changed default and a
        // changed order at once.
        EXPECT_EQ(Written, It->second) << Section;
    };
    for (const auto* C : AllObjectClasses())
        Check(C->ClassName, WrittenLines(*LoadRecord(*C, Empty), C->ClassName));
    for (const auto* C : AllControlClasses())
        Check(C->ClassName, WrittenLines(*LoadRecord(*C, Empty), C->ClassName));

    // These three records are built without a name and write to a fixed section, so they are in
    // neither class list and are loaded one by one.
    TspDataSkinPopupWindow Popup;
    Popup.LoadFromFile(&Empty);
    Check("POPUPWINDOW", WrittenLines(Popup, "POPUPWINDOW"));
    TspDataSkinHintWindow Hint;
    Hint.LoadFromFile(&Empty);
    Check("HINTWINDOW", WrittenLines(Hint, "HINTWINDOW"));
    TspSkinColors Colors;
    Colors.LoadFromFile(&Empty);
    Check("SKINCOLORS", WrittenLines(Colors, "SKINCOLORS"));

    // FORMINFO belongs to the skin data tests; every other section of the list is covered here.
    for (const auto& [Section, Keys] : Expected) {
        // This is the opposite direction of Check: a section left in the list after its class was
        // removed or renamed would otherwise go unnoticed.
        if (Section != "FORMINFO") {
            EXPECT_TRUE(Covered.count(Section)) << Section << " is not tested";
        }
    }
}

// ---- round trips ----------------------------------------------------------------------------------

// A value for the field in its written form, different from its default, and distinct per field.
template <class Root>
std::vector<std::pair<std::string, std::string>> SampleLines(const TspField<Root>& F, int I) {
    const std::string N = std::to_string(I);
    switch (F.Kind) {
    case TspFieldKind::Integer:
        // Font heights are held within a bound below a thousand.
        if (IsFontHeightKey(F.Key)) return {{F.Key, std::to_string(100 + I)}};
        return {{F.Key, std::to_string(1000 + I)}};
    case TspFieldKind::Colour:
        // Odd numbers take the negative form in which system colours are written, even ones a
        // plain number: field 2 gets 0x123400 + 2, written as 1192962. Both signs must survive the
        // trip.
        return {{F.Key, I % 2 ? "-2147483633" : std::to_string(0x123400 + I)}};
    case TspFieldKind::Boolean:
        return {{F.Key, "1"}};
    case TspFieldKind::Rect:
        // Field 3 gives "-3,4,23,33": the left edge is negative to test the sign, and right and
        // bottom stay beyond left and top.
        return {{F.Key, "-" + N + "," + std::to_string(I + 1) + "," + std::to_string(I + 20) + "," +
                            std::to_string(I + 30)}};
    case TspFieldKind::Point:
        // Field 3 gives "4,-5", so a swap of the two coordinates or a lost sign shows up.
        return {{F.Key, std::to_string(I + 1) + ",-" + std::to_string(I + 2)}};
    case TspFieldKind::Text:
        return {{F.Key, "text " + N}};
    case TspFieldKind::FontStyles:
        return {{F.Key, "fsbold,fsunderline"}};
    case TspFieldKind::Word:
        // Takes the first word whose value is not the default, because a default would also come
        // back if the key were never read. A table that holds nothing but the default yields no
        // lines, and the field's value is then not compared.
        for (int W = 0; W < F.Words->Count; ++W)
            if (F.Words->Words[W].Value != F.DefaultInt) return {{F.Key, F.Words->Words[W].Word}};
        return {};
    case TspFieldKind::LineStrings:
        // A list of strings takes several keys built from the field's key: "symbols" becomes
        // "symbolslinecount", "symbolsline0" and "symbolsline1". The count has to agree with the
        // number of line keys given here.
        return {{std::string(F.Key) + "linecount", "2"},
                {std::string(F.Key) + "line0", "abc"},
                {std::string(F.Key) + "line1", "de f"}};
    }
    return {};
}

// Fields whose value a reading rule overrides whatever the file says.
bool RuledField(const std::string& ClassName, const std::string& Key) {
    // The pairs hold the class name and the field's reading key in the spelling of the field
    // table, since the lookup is exact. A class that gains a forced value needs a row here, or its
    // round trip fails.
    static const std::set<std::pair<std::string, std::string>> Ruled{
        {"TspDataSkinTrackBar", "morphing"},
        {"TspDataSkinBitLabel", "morphing"},
        {"TspDataSkinAnimate", "morphing"},
        {"TspDataSkinUpDownControl", "lefttoppoint"},
        {"TspDataSkinUpDownControl", "righttoppoint"},
        {"TspDataSkinUpDownControl", "leftbottompoint"},
        {"TspDataSkinUpDownControl", "rightbottompoint"},
        {"TspDataSkinUpDownControl", "clientrect"},
    };
    return Ruled.count({ClassName, Key}) > 0;
}

// Fills one section with a sample for the fields of the class, loads a record from it, saves that
// record and compares the text. It then checks copying and reloading on the same record.
template <class Root> void CheckRoundTrip(const TspRecordClass<Root>& Class) {
    SCOPED_TRACE(Class.ClassName);
    TMemIniFile Source("");
    std::vector<std::pair<const TspField<Root>*, std::vector<std::pair<std::string, std::string>>>> Samples;
    int I = 0;
    for (const auto* F : ReadOrder(Class.Layer())) {
        // The number is raised before use, so samples count from 1 and neighbouring numeric fields
        // get different values. A reader that mixes up two of them is caught.
        auto S = SampleLines(*F, ++I);
        for (const auto& [Key, Value] : S)
            Source.WriteString(Class.ClassName, Key, Value);
        Samples.push_back({F, S});
    }
    auto Record = LoadRecord(Class, Source);

    TMemIniFile Out("");
    Record->SaveToFile(&Out);
    for (const auto& [F, S] : Samples) {
        // A ruled field was still put into the source, so the rule had something to override. Just
        // the comparison of its text is left out, as the sample is not what comes back.
        if (RuledField(Class.ClassName, F->Key)) continue;
        for (const auto& [Key, Value] : S) {
            // The value comes back under the writer's spelling of the key.
            const std::string WrittenKey = Key == F->Key ? F->WriteKey : Key;
            // The default "<missing>" tells a key that was not written from one written empty.
            // Keys of string lists differ from the field's own key and are therefore looked up
            // unchanged.
            EXPECT_EQ(Out.ReadString(Class.ClassName, WrittenKey, "<missing>"), Value) << WrittenKey;
        }
    }

    // A copy holds the same values, and a record read back from what was written equals the original.
    std::unique_ptr<Root> Copy(Class.Create("other"));
    // Assign accepts a record of the same class, so the copy is made from the same descriptor,
    // though under another name.
    Copy->Assign(*Record);
    EXPECT_TRUE(Copy->SameValues(*Record));
    // This reload also covers the ruled fields skipped above: what the rules made of them at the
    // first load must come out the same after a second one.
    auto Reloaded = LoadRecord(Class, Out);
    EXPECT_TRUE(Reloaded->SameValues(*Record));
}

TEST(SkinRecords, EveryKeyOfEveryClassRoundTrips) {
    for (const auto* C : AllObjectClasses())
        CheckRoundTrip(*C);
    for (const auto* C : AllControlClasses())
        CheckRoundTrip(*C);
}

// The counterpart of CheckRoundTrip for records with a fixed section. T supplies the field table
// and Section must be the name T uses itself, otherwise the load finds nothing but defaults.
template <class T> void CheckFixedSectionRoundTrip(const char* Section) {
    SCOPED_TRACE(Section);
    TMemIniFile Source("");
    int I = 0;
    for (const auto* F : ReadOrder(T::Fields()))
        for (const auto& [Key, Value] : SampleLines(*F, ++I))
            Source.WriteString(Section, Key, Value);
    T Record;
    Record.LoadFromFile(&Source);
    TMemIniFile Out("");
    Record.SaveToFile(&Out);
    // Equal counts mean the writer neither drops a key nor adds one. This needs sample lines for
    // the fields in the table, because a field without a sample would be written but missing from
    // the source.
    EXPECT_EQ(SectionLines(Out, Section).size(), SectionLines(Source, Section).size());
    T Reloaded;
    Reloaded.LoadFromFile(&Out);
    EXPECT_TRUE(Reloaded.SameValues(Record));
    // The count starts again so that the second pass over the same reading order produces the very
    // values stored in the first.
    I = 0;
    for (const auto* F : ReadOrder(T::Fields()))
        for (const auto& [Key, Value] : SampleLines(*F, ++I))
            EXPECT_EQ(Out.ReadString(Section, Key, "<missing>"), Value) << Key;
}

TEST(SkinRecords, WindowLooksAndColoursRoundTrip) {
    CheckFixedSectionRoundTrip<TspDataSkinPopupWindow>("POPUPWINDOW");
    CheckFixedSectionRoundTrip<TspDataSkinHintWindow>("HINTWINDOW");
    CheckFixedSectionRoundTrip<TspSkinColors>("SKINCOLORS");
}

TEST(SkinRecords, AssignRefusesAnotherClass) {
    TspDataSkinButton Button("b");
    TspDataSkinCaption Caption("c");
    // Both are skin objects, so the call compiles and the refusal has to come at run time from the
    // class check in Assign. The edit and memo pair below tests the same among controls.
    EXPECT_THROW(Button.Assign(Caption), EConvertError);
    TspDataSkinEditControl Edit("e");
    TspDataSkinMemoControl Memo("m");
    EXPECT_THROW(Edit.Assign(Memo), EConvertError);
}

// ---- rules of particular classes ------------------------------------------------------------------

// One INI section of "key=value" lines.
void FillSection(TMemIniFile& Ini, const std::string& Section, const Lines& KeyLines) {
    for (const auto& L : KeyLines) {
        // Splits at the first equals sign, so a value may contain more of them, and "restorehint="
        // gives an empty value. Lines must contain the sign: without it, both key and value would
        // become the whole line.
        const auto Eq = L.find('=');
        Ini.WriteString(Section, L.substr(0, Eq), L.substr(Eq + 1));
    }
}

// Loads a description of the type word from one section of "key=value" lines.
std::unique_ptr<TspDataSkinObject> LoadObject(const std::string& TypeWord, const Lines& KeyLines) {
    TMemIniFile Ini("");
    // The section name and the name passed to CreateSkinObject must be the same word, because the
    // record looks for its keys in the section that bears its name.
    FillSection(Ini, "obj", KeyLines);
    auto O = CreateSkinObject(TypeWord, "obj");
    O->LoadFromFile(&Ini);
    return O;
}

std::unique_ptr<TspDataSkinControl> LoadControl(const std::string& TypeWord, const Lines& KeyLines) {
    TMemIniFile Ini("");
    FillSection(Ini, "ctl", KeyLines);
    auto C = CreateSkinControl(TypeWord, "ctl");
    // The INI lives just until this function returns, so tests must look at the values held by the
    // record itself and not go back to the source.
    C->LoadFromFile(&Ini);
    return C;
}

TEST(SkinRecords, RestoreHintIsRestoreOnlyForTheUsualHintAndCommand) {
    struct Case {
        const char* TypeWord;
        Lines Keys;
        const char* RestoreHint;
    };
    // The rows fix three points: the hint must match with its case, it must belong to the same
    // command, and a given restore hint wins. An empty "restorehint=" counts as not given, so
    // "Maximize" with cmmaximize still yields "Restore".
    const Case Cases[] = {
        {"stdbutton", {"hint=Maximize", "command=cmmaximize"}, "Restore"},
        {"stdbutton", {"hint=maximize", "command=cmmaximize"}, ""},
        {"stdbutton", {"hint=Minimize", "command=cmminimize"}, "Restore"},
        {"stdbutton", {"hint=Maximize", "command=cmminimize"}, ""},
        {"stdbutton", {"hint=RollUp", "command=cmrollup"}, "Restore"},
        {"stdbutton", {"hint=Roll Up", "command=cmrollup"}, "Restore"},
        {"stdbutton", {"hint=Maximize", "command=cmmaximize", "restorehint=Back"}, "Back"},
        {"stdbutton", {"hint=Maximize", "command=cmmaximize", "restorehint="}, "Restore"},
        {"mainmenubarbutton", {"hint=Minimize", "command=cmminimize"}, "Restore"},
        {"animate", {"hint=Roll Up", "command=cmrollup"}, "Restore"},
        {"animate", {"hint=Close", "command=cmclose"}, ""},
    };
    for (const auto& C : Cases) {
        auto O = LoadObject(C.TypeWord, C.Keys);
        // The animate class has a RestoreHint field of its own, so it needs its own cast. The
        // other words here, mainmenubarbutton included, are read as TspDataSkinStdButton. The
        // casts are unchecked, so a row with a new word must fit one of the two.
        const std::string Got = C.TypeWord == std::string("animate")
                                    ? static_cast<TspDataSkinAnimate&>(*O).RestoreHint
                                    : static_cast<TspDataSkinStdButton&>(*O).RestoreHint;
        EXPECT_EQ(Got, C.RestoreHint) << C.TypeWord << " " << C.Keys[0];
    }
}

TEST(SkinRecords, MorphingIsForcedOffWhereTheClassNeverMorphs) {
    const std::pair<const char*, bool> Cases[] = {
        {"trackbar", false}, {"bitlabel", false}, {"animate", false}, {"button", true}, {"caption", true}};
    for (const auto& [Word, Morphs] : Cases) {
        // The file asks for morphing in all five cases, so a false result comes from the class
        // rule and not from a default.
        auto O = LoadObject(Word, {"morphing=1"});
        EXPECT_EQ(O->Morphing, Morphs) << Word;
        TMemIniFile Out("");
        O->SaveToFile(&Out);
        // The forced value is also what gets saved: a track bar read with "morphing=1" is written
        // back as "morphing=0".
        EXPECT_EQ(Out.ReadString("obj", "morphing", ""), Morphs ? "1" : "0") << Word;
    }
}

TEST(SkinRecords, UserObjectKeepsOnlyItsThreeKeys) {
    auto O =
        LoadObject("userobject", {"hint=Help", "activeskinrect=1,2,3,4", "skinrect=5,6,7,8", "rollup=1"});
    // The hint and the active rectangle are present in the section yet stay at their empty
    // defaults, which shows that this class does not read those keys. The skin rectangle and the
    // roll-up flag from the same section do arrive.
    EXPECT_EQ(O->Hint, "");
    EXPECT_TRUE(EqRects(O->ActiveSkinRect, NullRect()));
    EXPECT_TRUE(EqRects(O->SkinRect, (TRect{5, 6, 7, 8})));
    EXPECT_TRUE(O->RollUp);
}

TEST(SkinRecords, KeySpellingsAreFoundWhateverTheirCase) {
    auto Label = LoadObject("label", {"fontname=Tahoma"});
    EXPECT_EQ(static_cast<TspDataSkinLabel&>(*Label).FontName, "Tahoma");
    auto Item = LoadObject("mainmenuitem", {"unenabledfontcolor=255"});
    EXPECT_EQ(static_cast<TspDataSkinMainMenuItem&>(*Item).UnEnabledFontColor, 255);
}

TEST(SkinRecords, SelectedMenuImagesFallBackToTheNormalOnes) {
    // The three images cover three cases. The active check rectangle is given but empty and the
    // active radio rectangle is absent: both take the normal one. The active arrow rectangle is
    // given and kept.
    auto Item = LoadObject("menuitem", {"checkimagerect=1,2,11,12", "activecheckimagerect=0,0,0,0",
                                        "radioimagerect=3,4,13,14", "arrowimagerect=5,6,15,16",
                                        "activearrowimagerect=7,8,17,18"});
    const auto& M = static_cast<TspDataSkinMenuItem&>(*Item);
    EXPECT_TRUE(EqRects(M.ActiveCheckImageRect, (TRect{1, 2, 11, 12})));
    EXPECT_TRUE(EqRects(M.ActiveRadioImageRect, (TRect{3, 4, 13, 14})));
    EXPECT_TRUE(EqRects(M.ActiveArrowImageRect, (TRect{7, 8, 17, 18})));
}

TEST(SkinRecords, WordValuesOutsideTheirListsTakeTheFallBack) {
    struct Case {
        const char* TypeWord;
        const char* Line;
        // Each getter casts to the class its type word creates, without a check at run time, so
        // the word and the cast in a row have to be changed together.
        std::function<int(TspDataSkinObject&)> Get;
        int Expected;
    };
    // An unlisted word and an absent key may give different results: a gauge with "kind=sideways"
    // is vertical, while one without a kind is not. Likewise "cmhelp" becomes cmMinimizeToTray,
    // but a missing command is cmDefault. The row with "TACENTER" shows that alignment words are
    // matched with their case.
    const Case Cases[] = {
        {"gauge", "kind=gkvertical", [](auto& O) { return int(static_cast<TspDataSkinGauge&>(O).Vertical); },
         1},
        {"gauge", "kind=sideways", [](auto& O) { return int(static_cast<TspDataSkinGauge&>(O).Vertical); },
         1},
        {"gauge", "hint=x", [](auto& O) { return int(static_cast<TspDataSkinGauge&>(O).Vertical); }, 0},
        {"stdbutton", "command=cmhelp",
         [](auto& O) { return int(static_cast<TspDataSkinStdButton&>(O).Command); }, cmMinimizeToTray},
        {"stdbutton", "hint=x", [](auto& O) { return int(static_cast<TspDataSkinStdButton&>(O).Command); },
         cmDefault},
        {"caption", "alignment=TACENTER",
         [](auto& O) { return int(static_cast<TspDataSkinCaption&>(O).Alignment); }, taRightJustify},
        {"caption", "alignment=taleftjustify",
         [](auto& O) { return int(static_cast<TspDataSkinCaption&>(O).Alignment); }, taLeftJustify},
        {"button", "morphkind=mkpush", [](auto& O) { return int(O.MorphKind); }, mkPush},
        {"button", "morphkind=mkbounce", [](auto& O) { return int(O.MorphKind); }, mkDefault},
        {"frameregulator", "kind=rkhorizontal",
         [](auto& O) { return int(static_cast<TspDataSkinFrameRegulatorObject&>(O).Kind); }, rkHorizontal},
        {"frameregulator", "kind=round",
         [](auto& O) { return int(static_cast<TspDataSkinFrameRegulatorObject&>(O).Kind); }, rkVertical},
        {"framegauge", "framesplacement=vertical",
         [](auto& O) { return int(static_cast<TspDataSkinFrameGaugeObject&>(O).FramesPlacement); },
         fpVertical},
    };
    for (const auto& C : Cases) {
        auto O = LoadObject(C.TypeWord, {C.Line});
        EXPECT_EQ(C.Get(*O), C.Expected) << C.TypeWord << " " << C.Line;
    }
    // Stretch words are case-sensitive: any word but "stfull" and "stvert" is horizontal.
    auto Panel = LoadControl("panel", {"stretchtype=STFULL"});
    EXPECT_EQ(static_cast<TspDataSkinPanelControl&>(*Panel).StretchType, spstHorz);
    auto Panel2 = LoadControl("panel", {"stretchtype=stvert"});
    EXPECT_EQ(static_cast<TspDataSkinPanelControl&>(*Panel2).StretchType, spstVert);
}

TEST(SkinRecords, FrameStripsHoldAtLeastOneFrame) {
    // Zero and negative counts are raised to 1 while 4 passes unchanged, so code that divides by
    // the count or picks a frame has at least one to work with.
    const std::pair<const char*, int> Cases[] = {
        {"framescount=0", 1}, {"framescount=-3", 1}, {"framescount=4", 4}};
    for (const auto& [Line, Frames] : Cases)
        for (const char* Word : {"animate", "switch", "framegauge", "frameregulator"}) {
            // The four words create different classes, and reading them all through
            // TspDataSkinFrameControl shows that the lower limit holds for each of them.
            auto C = LoadControl(Word, {Line});
            EXPECT_EQ(static_cast<TspDataSkinFrameControl&>(*C).FramesCount, Frames) << Word << " " << Line;
        }
    auto V = LoadControl("framegauge", {"framesplacement=vertical"});
    EXPECT_EQ(static_cast<TspDataSkinFrameControl&>(*V).FramesPlacement, fpVertical);
}

TEST(SkinRecords, UpDownNeverKeepsNineSliceGeometry) {
    // The corner point and client rectangle are cleared on reading, while the button rectangle
    // from the same section is kept, so the rule touches the nine-slice fields and not the whole
    // record.
    auto C = LoadControl("updown", {"rightbottompoint=5,6", "clientrect=1,2,3,4", "upbuttonrect=1,1,9,9"});
    auto& U = static_cast<TspDataSkinUpDownControl&>(*C);
    EXPECT_TRUE(EqPoints(U.RBPoint, (TPoint{0, 0})));
    EXPECT_TRUE(EqRects(U.ClientRect, NullRect()));
    EXPECT_TRUE(EqRects(U.UpButtonRect, (TRect{1, 1, 9, 9})));

    // Setting the fields after the load checks the writer separately: even values placed in memory
    // by code are saved as zeros.
    U.LTPoint = TPoint{3, 4};
    U.ClientRect = TRect{1, 1, 5, 5};
    TMemIniFile Out("");
    U.SaveToFile(&Out);
    EXPECT_EQ(Out.ReadString("ctl", "lefttoppoint", ""), "0,0");
    EXPECT_EQ(Out.ReadString("ctl", "clientrect", ""), "0,0,0,0");
}

TEST(SkinRecords, HintFontHeightIsTwelveUntilASkinIsRead) {
    // Two defaults are at work: the constructor sets 12, and loading replaces it with the table's
    // default of 14 even though the section holds no font height.
    TspDataSkinHintWindow Hint;
    EXPECT_EQ(Hint.FontHeight, 12);
    TMemIniFile Empty("");
    Hint.LoadFromFile(&Empty);
    EXPECT_EQ(Hint.FontHeight, 14);
}

TEST(SkinRecords, DefaultColoursAreTheSystemColoursWrittenAsNegativeNumbers) {
    TspSkinColors Colors;
    Colors.SetColorsToDefault();
    TMemIniFile Out("");
    Colors.SaveToFile(&Out);
    // A system colour is the top bit plus the Windows colour index, written as a signed 32-bit
    // number. Button face has index 15, so 0x8000000F is written as -2147483633; button text has
    // index 18 and gives -2147483630.
    const Lines Expected{
        "cbtnface=-2147483633",      "cbtntext=-2147483630",   "cwindow=-2147483643",
        "cwindowtext=-2147483640",   "chighlight=-2147483635", "chighlighttext=-2147483634",
        "cbtnhighlight=-2147483628", "cbtnshadow=-2147483632", "c3dlight=-2147483626",
        "c3ddkshadow=-2147483627",
    };
    EXPECT_EQ(SectionLines(Out, "SKINCOLORS"), Expected);
}

TEST(SkinRecords, SymbolRowsAreAppendedInOrder) {
    // Row 1 is left out on purpose. The count decides how many rows are read, so the gap becomes
    // an empty row and "ABC" keeps index 2 instead of moving up to 1.
    auto O = LoadObject("bitlabel", {"symbolslinecount=3", "symbolsline0=0123", "symbolsline2=ABC"});
    auto& B = static_cast<TspDataSkinBitLabel&>(*O);
    // The count is asserted first because the lines below index up to row 2.
    ASSERT_EQ(B.Symbols->Count(), 3);
    EXPECT_EQ(B.Symbols->Get(0), "0123");
    EXPECT_EQ(B.Symbols->Get(1), "");
    EXPECT_EQ(B.Symbols->Get(2), "ABC");
}

// ---- type words -----------------------------------------------------------------------------------

TEST(SkinTypeWords, WordsNameTheirClassesInReadingOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The order of the pairs matters as well as their content, since the lists are compared as
    // vectors: moving a row in a word table fails this test.
    const Pairs Objects{{"menuitem", "TspDataSkinMenuItem"},
                        {"mainmenubaritem", "TspDataSkinMainMenuBarItem"},
                        {"mainmenuitem", "TspDataSkinMainMenuItem"},
                        {"stdbutton", "TspDataSkinStdButton"},
                        {"mainmenubarbutton", "TspDataSkinMainMenuBarButton"},
                        {"button", "TspDataSkinButton"},
                        {"caption", "TspDataSkinCaption"},
                        {"trackbar", "TspDataSkinTrackBar"},
                        {"gauge", "TspDataSkinGauge"},
                        {"framegauge", "TspDataSkinFrameGaugeObject"},
                        {"frameregulator", "TspDataSkinFrameRegulatorObject"},
                        {"label", "TspDataSkinLabel"},
                        {"bitlabel", "TspDataSkinBitLabel"},
                        {"switch", "TspDataSkinSwitch"},
                        {"animate", "TspDataSkinAnimate"},
                        {"userobject", "TspDataUserObject"}};
    const Pairs Controls{{"slider", "TspDataSkinSlider"},
                         {"bevel", "TspDataSkinBevel"},
                         {"panel", "TspDataSkinPanelControl"},
                         {"expanel", "TspDataSkinExPanelControl"},
                         {"menubutton", "TspDataSkinMenuButtonControl"},
                         {"button", "TspDataSkinButtonControl"},
                         {"checkradio", "TspDataSkinCheckRadioControl"},
                         {"gauge", "TspDataSkinGaugeControl"},
                         {"splitter", "TspDataSkinSplitterControl"},
                         {"trackbar", "TspDataSkinTrackBarControl"},
                         {"label", "TspDataSkinLabelControl"},
                         {"stdlabel", "TspDataSkinStdLabelControl"},
                         {"bitlabel", "TspDataSkinBitLabelControl"},
                         {"frameregulator", "TspDataSkinFrameRegulator"},
                         {"framegauge", "TspDataSkinFrameGauge"},
                         {"animate", "TspDataSkinAnimateControl"},
                         {"updown", "TspDataSkinUpDownControl"},
                         {"switch", "TspDataSkinSwitchControl"},
                         {"grid", "TspDataSkinGridControl"},
                         {"tab", "TspDataSkinTabControl"},
                         {"mainmenubar", "TspDataSkinMainMenuBar"},
                         {"controlbar", "TspDataSkinControlBar"},
                         {"memo", "TspDataSkinMemoControl"},
                         {"edit", "TspDataSkinEditControl"},
                         {"checklistbox", "TspDataSkinCheckListBox"},
                         {"listbox", "TspDataSkinListBox"},
                         {"combobox", "TspDataSkinComboBox"},
                         {"scrollbar", "TspDataSkinScrollBarControl"},
                         {"spinedit", "TspDataSkinSpinEditControl"},
                         {"scrollbox", "TspDataSkinScrollBoxControl"},
                         {"treeview", "TspDataSkinTreeView"},
                         {"listview", "TspDataSkinListView"},
                         {"richedit", "TspDataSkinRichEdit"}};
    Pairs GotObjects, GotControls;
    // The class name is taken from a record that was really created, so the check runs through the
    // factory and does not merely repeat the word table.
    for (const auto& W : ObjectTypeWords())
        GotObjects.emplace_back(W.Word, CreateSkinObject(W.Word, "x")->RecordClass().ClassName);
    for (const auto& W : ControlTypeWords())
        GotControls.emplace_back(W.Word, CreateSkinControl(W.Word, "x")->RecordClass().ClassName);
    EXPECT_EQ(GotObjects, Objects);
    EXPECT_EQ(GotControls, Controls);
}

TEST(SkinTypeWords, WordsNameTheirClassesAndTheWriterFindsTheMostDerivedRow) {
    for (const auto& W : ObjectTypeWords()) {
        auto O = CreateSkinObject(W.Word, "x");
        ASSERT_TRUE(O) << W.Word;
        // Comparing addresses demands the very same descriptor, not just an equal name. A derived
        // class that forgot to supply its own would return its base's and fail here.
        EXPECT_EQ(&O->RecordClass(), &W.Class()) << W.Word;
        // The way back must return the word we started from. An object also matches the rows of
        // its base classes, so a writer that stopped at a base row would save it under the wrong
        // word.
        EXPECT_EQ(ObjectTypeWord(*O), W.Word);
    }
    for (const auto& W : ControlTypeWords()) {
        auto C = CreateSkinControl(W.Word, "x");
        ASSERT_TRUE(C) << W.Word;
        EXPECT_EQ(&C->RecordClass(), &W.Class()) << W.Word;
        EXPECT_EQ(ControlTypeWord(*C), W.Word);
    }
    // The loops above would pass on a shortened or empty table, so the sizes are fixed here.
    // Adding a type word means raising the number.
    EXPECT_EQ(ObjectTypeWords().size(), 16u);
    EXPECT_EQ(ControlTypeWords().size(), 33u);
}

TEST(SkinTypeWords, UnknownWordsCreateNothingAndBaseClassesHaveNoWord) {
    // Words are matched whole and with their case: "StdButton" is not "stdbutton", and the caller
    // has to cut off anything after a colon beforehand. An unknown word yields a null pointer, not
    // an exception.
    for (const char* Word : {"", "StdButton", "stdbutton:x", "customcontrol"}) {
        EXPECT_FALSE(CreateSkinObject(Word, "x")) << Word;
        EXPECT_FALSE(CreateSkinControl(Word, "x")) << Word;
    }
    // An empty word tells the caller that the record has no name in the file format, which is why
    // the class lists above add these classes by hand.
    EXPECT_EQ(ObjectTypeWord(TspDataSkinObject("x")), "");
    EXPECT_EQ(ControlTypeWord(TspDataSkinCustomControl("x")), "");
    EXPECT_EQ(ControlTypeWord(TspDataSkinFrameControl("x")), "");
}

} // namespace
