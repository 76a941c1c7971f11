/*
 * Checks the string lists: editing, sorting, lookup, change events and text formats of
 * TStringList, and the TStrings base through a small subclass with its own storage. A typical test
 * fills a list, makes calls whose effects build on one another and compares the whole content
 * through Items; several run a table of inputs and expected results. A sorted list follows rules
 * of its own: it picks the place of an added entry itself, applies the duplicates setting and
 * refuses changes at a given index.
 */
#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Takes the base class, so it reads any list through its count and index operator.
std::vector<std::string> Items(const TStrings& L) {
    std::vector<std::string> R;
    for (int I = 0; I < L.Count(); ++I)
        R.push_back(L[I]);
    return R;
}

// Goes through Add, so a sorted list puts each text in its place and applies its duplicates
// setting.
void Fill(TStrings& L, std::initializer_list<const char*> Texts) {
    for (const char* T : Texts)
        L.Add(T);
}

using Lines = std::vector<std::string>;

TEST(StringList, UnsortedEditingKeepsObjects) {
    TStringList L;
    // The objects are only numbers carried as object references, which lets the test follow each
    // one as its entry moves.
    L.AddObject("one", IntToObject(1));
    L.AddObject("two", IntToObject(2));
    L.Insert(0, "zero");
    // Index 3 equals the count, which is allowed and appends.
    L.InsertObject(3, "three", IntToObject(3));
    EXPECT_EQ(Items(L), (Lines{"zero", "one", "two", "three"}));
    EXPECT_EQ(ObjectToInt(L.Objects(2)), 2);
    L.Exchange(1, 3);
    EXPECT_EQ(Items(L), (Lines{"zero", "three", "two", "one"}));
    EXPECT_EQ(ObjectToInt(L.Objects(1)), 3);
    // The target index counts after the entry is taken out: "three" leaves 1 and ends up at 3, the
    // last place.
    L.Move(1, 3);
    EXPECT_EQ(Items(L), (Lines{"zero", "two", "one", "three"}));
    EXPECT_EQ(ObjectToInt(L.Objects(3)), 3);
    L.SetStrings(0, "nil");
    L.Delete(1);
    EXPECT_EQ(Items(L), (Lines{"nil", "one", "three"}));
    // Deleting "two" moved the entry with object 3 from index 3 to 2.
    EXPECT_EQ(L.IndexOfObject(IntToObject(3)), 2);
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
}

TEST(StringList, IndexErrors) {
    TStringList L;
    Fill(L, {"a", "b"});
    struct Case {
        std::function<void()> Op;
        const char* Message;
    };
    // With two entries, reading, setting and deleting accept 0 and 1. Insert also accepts 2, the
    // end, so 3 is its first bad index. Exchange names whichever index is bad, here the second.
    const Case Cases[] = {
        {[&] { L.Strings(2); }, "List index out of bounds (2)"},
        {[&] { L.Objects(-1); }, "List index out of bounds (-1)"},
        {[&] { L.Delete(2); }, "List index out of bounds (2)"},
        {[&] { L.Insert(3, "x"); }, "List index out of bounds (3)"},
        {[&] { L.SetStrings(5, "x"); }, "List index out of bounds (5)"},
        {[&] { L.Exchange(0, 9); }, "List index out of bounds (9)"},
    };
    for (const Case& C : Cases) {
        try {
            C.Op();
            ADD_FAILURE() << "no error, expected " << C.Message;
        } catch (const EStringListError& E) {
            EXPECT_EQ(E.Message, C.Message);
        }
    }
    EXPECT_THROW(L.Strings(2), EListError); // the string list error is a list error
}

TEST(StringList, IndexOfIgnoresCaseUnlessAsked) {
    TStringList L;
    Fill(L, {"Alpha", "beta", "BETA", "gamma=1"});
    EXPECT_EQ(L.IndexOf("ALPHA"), 0);
    // "beta" and "BETA" are equal while case is ignored, and the first one wins. Once case counts,
    // "BETA" is found at 2.
    EXPECT_EQ(L.IndexOf("Beta"), 1);
    EXPECT_EQ(L.IndexOf("delta"), -1);
    EXPECT_EQ(L.IndexOfName("GAMMA"), 3);
    L.SetCaseSensitive(true);
    EXPECT_EQ(L.IndexOf("ALPHA"), -1);
    EXPECT_EQ(L.IndexOf("BETA"), 2);
    EXPECT_EQ(L.IndexOfName("GAMMA"), -1);
}

TEST(StringList, SortedListsAndDuplicates) {
    struct Case {
        TDuplicates Dup;
        Lines Expected;
        bool Raises;
    };
    const Case Cases[] = {
        {dupIgnore, {"apple", "Banana", "cherry"}, false},
        {dupAccept, {"apple", "banana", "Banana", "cherry"}, false},
        {dupError, {"apple", "Banana", "cherry"}, true},
    };
    for (const Case& C : Cases) {
        TStringList L;
        // Sorting is switched on before filling, so every Add below goes through the sorted path.
        L.SetSorted(true);
        L.SetDuplicates(C.Dup);
        Fill(L, {"cherry", "Banana", "apple"});
        int Index = -1;
        if (C.Raises) {
            try {
                L.Add("banana");
                ADD_FAILURE();
            } catch (const EStringListError& E) {
                EXPECT_EQ(E.Message, "Duplicates not allowed");
            }
        } else {
            // With dupIgnore, Add returns the index of the entry already there, so "Banana" is
            // read back. With dupAccept the new text goes in before its equal, at index 1.
            Index = L.Add("banana");
            EXPECT_EQ(L[Index], C.Dup == dupIgnore ? "Banana" : "banana");
        }
        // For dupError this also shows that the refused Add left the three entries alone.
        EXPECT_EQ(Items(L), C.Expected) << C.Dup;
        int Found = -1;
        EXPECT_TRUE(L.Find("BANANA", Found));
        EXPECT_EQ(Found, 1); // the first of equal entries
        EXPECT_FALSE(L.Find("blueberry", Found));
        // A failed Find still sets the index: "blueberry" belongs before "cherry", which is at 3
        // when both bananas are kept and at 2 otherwise.
        EXPECT_EQ(Found, C.Dup == dupAccept ? 3 : 2); // where it would go
        EXPECT_EQ(L.IndexOf("CHERRY"), L.Count() - 1);
    }
}

TEST(StringList, SortedListRefusesPositionalChanges) {
    TStringList L;
    Fill(L, {"b", "c", "a"});
    // Switching sorting on also orders the entries already in the list.
    L.SetSorted(true);
    EXPECT_EQ(Items(L), (Lines{"a", "b", "c"}));
    EXPECT_THROW(L.Insert(0, "z"), EStringListError);
    EXPECT_THROW(L.SetStrings(0, "z"), EStringListError);
    try {
        // The same call was just seen to raise, so this block needs no failure line of its own and
        // only checks the message.
        L.Insert(0, "z");
    } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message, "Operation not allowed on sorted list");
    }
    EXPECT_EQ(Items(L), (Lines{"a", "b", "c"}));
}

TEST(StringList, ChangingTheCaseRuleResortsASortedList) {
    TStringList L;
    L.SetSorted(true);
    // Needed because "b" and "B" are equal while case is ignored; by default the second of each
    // pair would be dropped.
    L.SetDuplicates(dupAccept);
    Fill(L, {"b", "B", "a", "A", "_"});
    L.SetCaseSensitive(true); // byte order: capitals first, '_' between
    EXPECT_EQ(Items(L), (Lines{"A", "B", "_", "a", "b"}));
    int Index;
    // With case counting, "a" must match index 3 and not the "A" at 0.
    EXPECT_TRUE(L.Find("a", Index));
    EXPECT_EQ(Index, 3);
}

TEST(StringList, CustomSortAndSort) {
    TStringList L;
    Fill(L, {"ccc", "a", "bb", "dddd"});
    // The callback gets indexes, not texts, and a negative result puts the first entry earlier.
    // For "a" against "dddd" it returns 4 - 1 = 3, so the longer text comes first.
    L.CustomSort([](TStringList* List, int I1, int I2) {
        return static_cast<int>(List->Strings(I2).size()) - static_cast<int>(List->Strings(I1).size());
    });
    EXPECT_EQ(Items(L), (Lines{"dddd", "ccc", "bb", "a"}));
    L.Sort();
    EXPECT_EQ(Items(L), (Lines{"a", "bb", "ccc", "dddd"}));
    // Sort orders the list once without making it a sorted list.
    EXPECT_FALSE(L.Sorted());
}

TEST(StringList, ChangeEventsAroundEveryEditAndOnceForAnUpdate) {
    TStringList L;
    std::string Events;
    // Each "<" marks the event before a change and each ">" the one after it, so the string
    // records order as well as number.
    L.OnChanging = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &L);
        Events += "<";
    };
    L.OnChange = [&](TObject*) { Events += ">"; };
    L.Add("a");
    // Changing only the object counts as an edit too, which makes three pairs with Add and Delete.
    L.SetObjects(0, IntToObject(1));
    L.Delete(0);
    L.Clear(); // empty already: no events
    EXPECT_EQ(Events, "<><><>");
    Events.clear();
    L.BeginUpdate();
    L.Add("x");
    L.Add("y");
    // Updates nest: the inner EndUpdate must send nothing, and only the outer one sends the
    // closing event.
    L.BeginUpdate();
    L.Delete(0);
    L.EndUpdate();
    EXPECT_EQ(Events, "<");
    L.EndUpdate();
    EXPECT_EQ(Events, "<>");
    Events.clear();
    // Replacing the content and adding three lines still gives a single pair.
    L.SetText("p\nq\nr");
    EXPECT_EQ(Events, "<>");
}

TEST(StringList, NamesAndValues) {
    TStringList L;
    Fill(L, {"Width=640", "Height=", "Title=a=b", "plain", "=empty name"});
    EXPECT_EQ(L.Names(0), "Width");
    // An entry without a separator has no name, so Names gives an empty string.
    EXPECT_EQ(L.Names(3), "");
    EXPECT_EQ(L.Values("WIDTH"), "640");
    EXPECT_EQ(L.Values("Title"), "a=b"); // split at the first separator
    EXPECT_EQ(L.Values("Height"), "");
    EXPECT_EQ(L.Values("plain"), "");
    // "plain" stands earlier and also reports an empty name, but only an entry with a separator
    // can match here.
    EXPECT_EQ(L.Values(""), "empty name");
    EXPECT_EQ(L.ValueFromIndex(2), "a=b");
    EXPECT_EQ(L.ValueFromIndex(3), ""); // no separator: no value (not the text minus its first letter)
    // The name is matched without regard to case and the whole entry is rewritten, so "Width"
    // becomes "width".
    L.SetValues("width", "800");
    L.SetValues("Depth", "32");
    // Setting an empty value removes the entry. An unknown name, such as Depth above, is added at
    // the end.
    L.SetValues("Height", "");
    EXPECT_EQ(Items(L), (Lines{"width=800", "Title=a=b", "plain", "=empty name", "Depth=32"}));
    L.SetValueFromIndex(1, "c");
    // Index -1 appends an entry with an empty name: five entries are there, so it lands at 5.
    L.SetValueFromIndex(-1, "new");
    EXPECT_EQ(L[1], "Title=c");
    EXPECT_EQ(L[5], "=new");
    L.SetNameValueSeparator(':');
    L.Add("Key: value");
    // Only the separator is cut off; the blank after it belongs to the value.
    EXPECT_EQ(L.Values("Key"), " value");
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
    struct Case {
        const char* Text;
        Lines Expected;
    };
    // A break ends a line and does not start another: "a\n" is one entry and "\n" is one empty
    // entry. CR LF counts as one break, so "\r\r\n" is two.
    const Case Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\r b", {"a", "", " b"}}, // LF CR is two breaks
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const Case& C : Cases) {
        TStringList L;
        L.SetText(C.Text);
        EXPECT_EQ(Items(L), C.Expected) << C.Text;
    }
    TStringList L;
    Fill(L, {"a", "", "b"});
    // Writing puts a break after every entry, the last included. SetLineBreak changes what is
    // written here.
    EXPECT_EQ(L.Text(), "a\n\nb\n");
    L.SetLineBreak("\r\n");
    EXPECT_EQ(L.GetText(), "a\r\n\r\nb\r\n");
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
    struct Case {
        Lines Items;
        const char* Text;
    };
    // Blanks, tabs, commas and quotes call for quoting, and inner quotes are doubled. A single
    // empty entry is written as two quotes to tell it from an empty list; with two empty entries
    // the comma is enough. Bytes above 127 stay bare.
    const Case Cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", ""}, ","},
        {{"a", ""}, "a,"},
        {{"tab\there"}, "\"tab\there\""},
        {{"caf\xc3\xa9"}, "caf\xc3\xa9"},
    };
    for (const Case& C : Cases) {
        TStringList L;
        for (const std::string& S : C.Items)
            L.Add(S);
        EXPECT_EQ(L.CommaText(), C.Text);
        // The text is read back into a second list, which must give the same entries.
        TStringList Back;
        Back.SetCommaText(C.Text);
        EXPECT_EQ(Items(Back), C.Items) << C.Text;
    }
}

TEST(StringList, CommaTextParsing) {
    struct Case {
        const char* Text;
        Lines Expected;
    };
    // Blanks around items are dropped, a closing quote ends an item even without a comma, and an
    // open quote runs to the end. "a, " gives one entry, although "a," in the test above gives a
    // second, empty one.
    const Case Cases[] = {
        {"a b,c", {"a", "b", "c"}}, // an unquoted blank ends an item
        {"  a ,  b  ", {"a", "b"}}, {"a, ", {"a"}},       {",a", {"", "a"}},
        {"\"a\"b", {"a", "b"}},     {"\"open", {"open"}}, {"\"a,b\" , \"\"", {"a,b", ""}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const Case& C : Cases) {
        TStringList L;
        L.SetCommaText(C.Text);
        EXPECT_EQ(Items(L), C.Expected) << C.Text;
    }
}

TEST(StringList, DelimitedTextWithOtherCharactersAndStrictMode) {
    TStringList L;
    L.SetDelimiter(';');
    L.SetQuoteChar('\'');
    Fill(L, {"a b", "c;d", "it's"});
    // "it's" is quoted and its apostrophe doubled because the apostrophe is now the quote
    // character.
    EXPECT_EQ(L.DelimitedText(), "'a b';'c;d';'it''s'");
    EXPECT_EQ(L.CommaText(), "\"a b\",c;d,it's"); // CommaText keeps to its own characters
    // In strict mode a blank no longer separates items, so "a b" needs no quotes and blanks
    // survive parsing. The delimiter and the quote character still force quoting.
    L.SetStrictDelimiter(true);
    EXPECT_EQ(L.DelimitedText(), "a b;'c;d';'it''s'");
    L.SetDelimitedText(" x y ;z");
    EXPECT_EQ(Items(L), (Lines{" x y ", "z"}));
    EXPECT_EQ(L.Delimiter(), ';');
}

TEST(StringList, AssignAndAddStrings) {
    TStringList From;
    Fill(From, {"b", "a"});
    From.SetObjects(1, IntToObject(7));
    From.SetNameValueSeparator(':');
    TStringList To;
    To.SetSorted(true);
    To.Add("old");
    // Assign replaces the content, so "old" goes. The object 7 travels with "a" from index 1 to 0,
    // and the separator is taken over as well.
    To.Assign(&From);
    EXPECT_EQ(Items(To), (Lines{"a", "b"})); // a sorted receiver keeps its order
    EXPECT_EQ(ObjectToInt(To.Objects(0)), 7);
    EXPECT_EQ(To.NameValueSeparator(), ':');
    To.AddStrings(&From);
    EXPECT_EQ(To.Count(), 2); // duplicates ignored
    // A persistent class that the list cannot take its content from, so Assign must raise.
    struct TOther : TPersistent {};
    TOther Other;
    EXPECT_THROW(To.Assign(&Other), EConvertError);
    EXPECT_TRUE(From.Equals(&From));
    TStringList Copy;
    // Copy is unsorted and keeps the order "b", "a", which equality needs.
    Copy.Assign(&From);
    EXPECT_TRUE(Copy.Equals(&From));
    Copy.SetStrings(0, "B");
    EXPECT_FALSE(Copy.Equals(&From)); // equality is exact
}

TEST(StringList, FilesKeepTheBytesAndAcceptEitherLineBreak) {
    testing_support::TempFolder Folder;
    // Mixes CR LF breaks, a two-byte UTF-8 letter, an empty line and a last line without a break.
    std::string Name = Folder.Write("WMA9Format.Lst", "first\r\nsecond \xc3\xa9\r\n\r\nlast");
    TStringList L;
    L.LoadFromFile(Name);
    EXPECT_EQ(Items(L), (Lines{"first", "second \xc3\xa9", "", "last"}));
    L.SaveToFile(Folder / "out.txt");
    // Saving writes plain LF and adds a break after "last", which had none; the letter's bytes are
    // unchanged.
    EXPECT_EQ(Folder.Read("out.txt"), "first\nsecond \xc3\xa9\n\nlast\n");
    // A name with backslashes reaches the same file.
    TStringList Again;
    Again.LoadFromFile(Folder.Path() + "\\out.txt");
    EXPECT_TRUE(Again.Equals(&L));
    try {
        L.LoadFromFile(Folder / "missing.Lst");
        ADD_FAILURE();
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message.rfind("Cannot open file \"" + (Folder / "missing.Lst") + "\". ", 0), 0u)
            << E.Message;
    }
    EXPECT_EQ(L.Count(), 4); // a failed load leaves the list alone
}

TEST(StringList, StreamsReadFromThePositionToTheEnd) {
    TStringStream Stream("skip|a\nb");
    // Offset 5 is just past "skip|", so loading must leave that part out.
    Stream.SetPosition(5);
    TStringList L;
    L.LoadFromStream(&Stream);
    EXPECT_EQ(Items(L), (Lines{"a", "b"}));
    TStringStream Out;
    L.SaveToStream(&Out);
    EXPECT_EQ(Out.DataString(), "a\nb\n");
}

// A list whose storage lives elsewhere: the base class builds the rest from the abstract part.
TEST(Strings, AbstractBaseWorksThroughTheVirtualPart) {
    // These five overrides are all the storage code; the calls below that it does not define come
    // from the base class.
    struct TVectorStrings : TStrings {
        std::string Get(int Index) const override { return Data.at(Index); }
        int GetCount() const override { return static_cast<int>(Data.size()); }
        void Insert(int Index, const std::string& S) override { Data.insert(Data.begin() + Index, S); }
        void Delete(int Index) override { Data.erase(Data.begin() + Index); }
        void Clear() override { Data.clear(); }
        Lines Data;
    };
    TVectorStrings L;
    // Parsing gives b, a, "c d"; the exchange gives a, b, "c d"; the last entry becomes "x=1" and
    // then moves to the front.
    L.SetCommaText("b,a,\"c d\"");
    L.Exchange(0, 1);
    L.SetStrings(2, "x=1");
    L.Move(2, 0);
    EXPECT_EQ(L.Data, (Lines{"x=1", "a", "b"}));
    EXPECT_EQ(L.Values("X"), "1");
    EXPECT_EQ(L.IndexOf("B"), 2);
    EXPECT_EQ(L.Text(), "x=1\na\nb\n");
}

} // namespace
