/*
 * Compares skin ini files and runtime pictures with tables of what the application expects and
 * returns the disagreements as lines of text, an empty list meaning none was found. For a skin,
 * TLinter reads the file twice: raw, to see what was written, and through TspSkinData, to see what
 * the model made of it. Loaded objects and controls are then saved back into an in-memory ini, so
 * that their rects and points can be checked by key name whatever the record's type. Pictures take
 * a separate path through CheckPicture, which decodes a file and compares its size. The tables
 * have to follow the application, since a record or picture that no table or setting names is not
 * looked for.
 */
#include "tools/skinlint/SkinLint.h"

#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinTypeWords.h"

#include <algorithm>
#include <map>
#include <set>

// Each row pairs a control record's name with the type word that CheckNames expects from
// ControlTypeWord. Both halves matter: a skin that has "TopButton" as a "checkradio" is reported
// just as one without it is. A new skinned control needs a row here before a skin lacking its
// record is noticed.
const std::vector<TAppSkinName>& AppSkinNames() {
    // Push buttons: the dialogs' "button" and "MyButton", the main window's top buttons and their
    // drop-down strips, "toolbutton" (player, folder, crop and clip buttons, the list view's header
    // and the notebook's buttons), "resizebutton" (codec buttons) and the format buttons.
    static const std::vector<TAppSkinName> Names{
        {"button", "button"},
        {"MyButton", "button"},
        {"toolbutton", "button"},
        {"resizebutton", "button"},
        {"TopButton", "button"},
        {"TopMenuButton", "button"},
        {"FormatButton", "button"},
        {"checkbox", "checkradio"},
        {"radiobox", "checkradio"},
        {"stdlabel", "stdlabel"},
        {"label", "label"},
        {"statuspanel", "label"},
        {"panel", "panel"},
        {"groupbox", "panel"},
        {"statusbar", "panel"},
        {"bevel", "bevel"},
        {"htrackbar", "trackbar"},
        {"htrackbar2", "trackbar"},
        {"vscrollbar", "scrollbar"},
        {"hscrollbar", "scrollbar"},
        {"bothhscrollbar", "scrollbar"},
        {"edit", "edit"},
        {"buttonedit", "edit"},
        {"spinedit", "spinedit"},
        {"listbox", "listbox"},
        {"combobox", "combobox"},
        {"listview", "listview"},
        {"tab", "tab"},
        {"hupdown", "updown"},
    };
    return Names;
}

// The result is used twice by CheckControl: CheckRects skips these keys when it tests rects
// against the picture, and CheckPlaces measures them against the control's own look. The type word
// is needed because one key changes meaning with it: "downbuttonrect" is a place for a scrollbar
// but a picture rect for an edit.
const std::vector<const char*>& ButtonPlaceKeys(const std::string& TypeWord) {
    // A place given as a picture rect puts the button outside the control, where nobody sees it.
    static const std::map<std::string, std::vector<const char*>> Places{
        {"edit", {"buttonrect"}},
        {"combobox", {"buttonrect"}},
        {"spinedit", {"upbuttonrect", "downbuttonrect"}},
        {"scrollbar", {"upbuttonrect", "downbuttonrect"}},
        {"updown", {"upbuttonrect", "downbuttonrect"}},
        {"listbox", {"upbuttonrect", "downbuttonrect", "checkbuttonrect"}},
    };
    // A static empty list, because the function returns a reference and a temporary would be gone
    // when the caller reads it. Type words without places, such as "button", get this one.
    static const std::vector<const char*> None;
    const auto It = Places.find(TypeWord);
    return It == Places.end() ? None : It->second;
}

// The main form needs everything a dialog's frame needs, plus the maximize and minimize buttons.
const std::vector<TAppSkinName>& AppFrameObjects(bool MainForm) {
    static const std::vector<TAppSkinName> Dialog{{"caption", "caption"},
                                                  {"closebutton", "stdbutton"},
                                                  {"sysmenubutton", "stdbutton"},
                                                  {"menuitem", "menuitem"}};
    // Copied from Dialog when first initialised, so Dialog has to be declared above it; a row
    // added there reaches the main form too.
    static const std::vector<TAppSkinName> Main = [] {
        auto M = Dialog;
        M.push_back({"maxbutton", "stdbutton"});
        M.push_back({"minbutton", "stdbutton"});
        return M;
    }();
    return MainForm ? Main : Dialog;
}

// Width and Height are the size of one picture and Count the number of them side by side, so
// topbuttons.png, with 5 pictures of 57x46, must be 285x46. File is relative to the folder given
// to LintRuntimePictures.
const std::vector<TAppPicture>& AppFormPictures() {
    static const std::vector<TAppPicture> Pictures = [] {
        std::vector<TAppPicture> All{
            {"Resources/splash.jpg", 553, 260, 1, "splash background"},
            {"Resources/banner.png", 553, 48, 1, "splash banner, also the preview's banner strip"},
            {"Resources/topbuttons.png", 57, 46, 5, "main window tool-button list"},
            {"Resources/openmenu.png", 16, 16, 1, "open-source menu list"},
            {"Resources/titlelist.png", 16, 16, 11, "title list images"},
            {"Resources/drivecombo.png", 16, 16, 1, "DVD source dialog drive list"},
            {"Resources/formatbuttons.png", 64, 64, 18, "output dialog format-button list"},
            {"Resources/cddrive.bmp", 16, 16, 1, "optical-drive icon"},
            {"Resources/cddrivemask.bmp", 16, 16, 1, "optical-drive icon mask"},
            {"Resources/clipstart.png", 9, 9, 1, "clip start handle"},
            {"Resources/clipend.png", 9, 9, 1, "clip end handle"},
            {"Resources/previewprompt.png", 64, 64, 1, "preview prompt picture"},
            {"Resources/shutdown.png", 68, 69, 1, "shutdown dialog picture"},
            {"Resources/nopreview.png", 320, 240, 1, "no-preview picture"},
            {"Resources/dvdsource.png", kDVDSourceImageWidth, kDVDSourceImageHeight, 1,
             "DVD source dialog picture"},
        };
        // The file lists and sizes are shared constants, so a glyph or settings picture added to
        // them is checked without an edit here. Each glyph file holds two pictures and is
        // therefore twice as wide as it is high.
        for (const char* File : kPlayerGlyphFiles)
            All.push_back(
                {File, kPlayerGlyphSize, kPlayerGlyphSize, 2, "player button glyph, enabled and disabled"});
        for (const char* File : kSettingRowPictures)
            All.push_back(
                {File, kSettingRowPictureSize, kSettingRowPictureSize, 1, "settings page row picture"});
        return All;
    }();
    return Pictures;
}

namespace {

// Every one of these must hold at least one key in the raw file; this is tested before the model
// loads the skin.
const char* const SectionsWithKeys[] = {"VERSION",    "PICTURES",    "FORMINFO",
                                        "SKINCOLORS", "POPUPWINDOW", "HINTWINDOW",
                                        "SKINAREAS",  "SKINOBJECTS", "SKINCONTROLS"};
// Only the presence of these keys is required. The client rect, the four corner points and the
// caption and buttons rects have their values examined later, in CheckFormInfo.
const char* const FormInfoKeys[] = {"clientrect",
                                    "lefttoppoint",
                                    "righttoppoint",
                                    "leftbottompoint",
                                    "rightbottompoint",
                                    "captionrect",
                                    "buttonsrect",
                                    "borderwidth",
                                    "hittestlefttoppoint",
                                    "hittestrighttoppoint",
                                    "hittestleftbottompoint",
                                    "hittestrightbottompoint"};
const char* const SkinColorKeys[] = {"cbtnface",   "cbtntext",       "cwindow",       "cwindowtext",
                                     "chighlight", "chighlighttext", "cbtnhighlight", "cbtnshadow",
                                     "c3dlight",   "c3ddkshadow"};

// Rect keys that are areas inside a control's or an item's own image rather than rects of a picture.
const std::set<std::string> AreaRectKeys{"clientrect",    "textrect",     "itemtextrect", "captionrect",
                                         "frametextrect", "skintextrect", "imagerect"};

// State looks of one thing: every rect of a group that is given has the size of the group's first.
using TKeyGroup = std::vector<std::string>;
// Applied to objects and controls alike. The order inside a group only decides which rect the
// others are measured against: when skinrect is not given, activeskinrect takes its part. A key
// that a record does not have is skipped, so unrelated groups cost nothing.
const std::vector<TKeyGroup> CommonGroups{
    {"skinrect", "activeskinrect", "downskinrect", "focusedskinrect", "disabledskinrect", "inactiveskinrect",
     "downrect", "disableskinrect"},
    {"checkimagerect", "uncheckimagerect", "activecheckimagerect", "activeuncheckimagerect",
     "unenabledcheckimagerect", "unenableduncheckimagerect", "grayedcheckimagerect",
     "activegrayedcheckimagerect"},
    {"itemrect", "activeitemrect", "focusitemrect"},
    {"tabrect", "activetabrect", "focustabrect", "mouseintabrect"},
    {"thumbrect", "activethumbrect", "downthumbrect"},
    {"glyphrect", "activeglyphrect", "downglyphrect"},
    {"closebuttonrect", "closebuttonactiverect", "closebuttondownrect"},
    {"restorerect", "restoreactiverect", "restoredownrect", "restoreinactiverect"},
    {"menumarkerrect", "menumarkeractiverect", "menumarkerdownrect"},
    {"radioimagerect", "activeradioimagerect"},
    {"arrowimagerect", "activearrowimagerect"},
};
// Edits and combo boxes have one button in four states; scroll bars, spin edits, up-downs and list
// boxes have an up and a down button in three ("downbuttonrect" is the down button there).
const std::vector<TKeyGroup> OneButtonGroups{
    {"buttonrect", "activebuttonrect", "downbuttonrect", "unenabledbuttonrect"}};
const std::vector<TKeyGroup> UpDownGroups{{"upbuttonrect", "activeupbuttonrect", "downupbuttonrect"},
                                          {"downbuttonrect", "activedownbuttonrect", "downdownbuttonrect"},
                                          {"buttonrect", "activebuttonrect"}};

std::string Str(const TRect& R) {
    return "(" + SetRect(R) + ")";
}
std::string Str(const TPoint& P) {
    return "(" + SetPoint(P) + ")";
}
std::string Size(int W, int H) {
    return std::to_string(W) + "x" + std::to_string(H);
}
// Right and Bottom are exclusive, so 0,0,16,16 fits a 16x16 picture and 0,0,17,16 does not. Empty
// and inverted rects fail as well, which is why callers that allow an unset rect test IsNullRect
// first.
bool Inside(const TRect& R, int W, int H) {
    return R.Left >= 0 && R.Top >= 0 && R.Right <= W && R.Bottom <= H && R.Left < R.Right && R.Top < R.Bottom;
}

// The keys and values of a record as the skin model writes it back: what the model understood.
struct TWritten {
    // Filled by the record's own SaveToFile. The lookups below read only from this copy, so a key
    // the model does not write back is not seen by the rect checks.
    TMemIniFile Ini{""};
    // Has to be the record's IDName, because that is the section the lookups search after saving.
    std::string Section;
    bool Has(const std::string& Key) { return Ini.ValueExists(Section, Key); }
    TRect Rect(const std::string& Key) { return ReadRect(&Ini, Section, Key); }
    TPoint Point(const std::string& Key) { return ReadPoint(&Ini, Section, Key); }
    std::vector<std::string> Keys() {
        TStringList L;
        Ini.ReadSection(Section, &L);
        std::vector<std::string> R;
        for (int I = 0; I < L.Count(); ++I)
            R.push_back(L.Get(I));
        return R;
    }
};

// Checks one skin file. The checks share nothing but FProblems, which they append to and Run
// returns, so an instance is meant for a single Run; a second one would repeat the findings after
// the first.
class TLinter {
public:
    TLinter(const std::string& FileName, bool MainForm)
        : FName(ExtractFileName(FileName)), FFileName(FileName), FMainForm(MainForm) {}

    // Goes from the raw text to the loaded model and stops early where later checks would have
    // nothing to stand on: no file, a load that throws, or a skin left empty. What was found up to
    // that point is still returned, so a missing section is named even when the skin then fails to
    // load.
    std::vector<std::string> Run() {
        if (!FileExists(FFileName)) {
            Problem("the file is missing");
            return FProblems;
        }
        // Kept beside the loaded skin because the model drops unknown entries and moves corner
        // points; only the raw file still shows what was written.
        TMemIniFile Raw(FFileName);
        CheckSectionsAndKeys(Raw);
        TspSkinData Skin(nullptr);
        try {
            Skin.LoadFromFile(FFileName);
        } catch (const Exception& E) {
            Problem("the skin does not load: " + E.Message);
            return FProblems;
        }
        // A load can also fail without an exception, leaving the skin marked empty, so this test
        // is needed besides the catch above. The checks below use the skin's picture and lists.
        if (Skin.Empty) {
            Problem("the skin does not load (a required section is missing)");
            return FProblems;
        }
        CheckTypeWords(Raw);
        CheckNames(Skin);
        CheckFormInfo(Raw, Skin);
        CheckPopupWindow(Skin);
        CheckCaptionButtons(Skin);
        for (const auto& O : Skin.ObjectList)
            CheckObject(Skin, *O);
        for (const auto& C : Skin.CtrlList)
            CheckControl(Skin, *C);
        return FProblems;
    }

private:
    // The file name goes in front because LintSkinFolder joins the findings of two skin files into
    // one list.
    void Problem(const std::string& Text) { FProblems.push_back(FName + ": " + Text); }

    void CheckSectionsAndKeys(TMemIniFile& Raw) {
        for (const char* S : SectionsWithKeys) {
            TStringList Keys;
            Raw.ReadSection(S, &Keys);
            if (Keys.Count() == 0) Problem("section [" + std::string(S) + "] is missing or empty");
        }
        // Takes the key array by reference to keep its length, so that one lambda serves arrays of
        // different sizes. A section that does not exist is left alone here, as the loop above has
        // already reported it and a line for each of its keys would only bury that.
        auto NeedKeys = [&](const char* Section, auto& Keys) {
            if (!Raw.SectionExists(Section)) return;
            for (const char* K : Keys)
                if (!Raw.ValueExists(Section, K))
                    Problem("key " + std::string(K) + " is missing from [" + Section + "]");
        };
        NeedKeys("FORMINFO", FormInfoKeys);
        NeedKeys("SKINCOLORS", SkinColorKeys);
        const char* PictureKey[] = {"picture"};
        NeedKeys("PICTURES", PictureKey);
    }

    // Entries whose type word makes no record are dropped by the reader without a word. Only the
    // entries present are looked at, as the reader reads them: a count past them is one fault, and a
    // hostile count costs no more than the file's own size.
    void CheckTypeWords(TMemIniFile& Raw) {
        // Objects and controls have separate factories, so the caller passes the one that belongs
        // to the section. A null result means that the type word is unknown.
        auto Check = [&](const char* Section, auto Create) {
            // Stated is the number written in the file, Count the entries really there. With
            // count=12 and ten entries, the report says that the last is 9, and the loop below
            // looks at 0 to 9 only.
            const int Stated = Raw.ReadInteger(Section, "count", 0);
            const int Count = ListCount(&Raw, Section, "count", "");
            if (Stated > Count)
                Problem("[" + std::string(Section) + "] count " + std::to_string(Stated) +
                        " runs past its entries (" +
                        (Count == 0 ? std::string("there are none")
                                    : "the last is " + std::to_string(Count - 1)) +
                        ")");
            for (int I = 0; I < Count; ++I) {
                const std::string Entry = Raw.ReadString(Section, std::to_string(I), "");
                std::string Name, Type;
                TspSkinData::GetObjectTypeName(Entry, Name, Type);
                if (!Create(Type, Name))
                    Problem("[" + std::string(Section) + "] entry " + std::to_string(I) + " \"" + Entry +
                            "\" names no known type");
            }
        };
        Check("SKINOBJECTS",
              [](const std::string& T, const std::string& N) { return CreateSkinObject(T, N) != nullptr; });
        Check("SKINCONTROLS",
              [](const std::string& T, const std::string& N) { return CreateSkinControl(T, N) != nullptr; });
    }

    // Looks up the names the application asks for and compares types as well as presence, because
    // a record of the right name but another type is no use to the control that reads it. Controls
    // are searched in CtrlList, frame objects in ObjectList.
    void CheckNames(TspSkinData& Skin) {
        for (const auto& N : AppSkinNames()) {
            const int I = Skin.GetControlIndex(N.Name);
            if (I < 0)
                Problem("no SKINCONTROLS record \"" + std::string(N.Name) +
                        "\" (the application uses it as a " + N.TypeWord + ")");
            else if (ControlTypeWord(*Skin.CtrlList[I]) != N.TypeWord)
                Problem("record \"" + std::string(N.Name) + "\" is a " + ControlTypeWord(*Skin.CtrlList[I]) +
                        ", its controls read a " + N.TypeWord);
        }
        for (const auto& N : AppFrameObjects(FMainForm)) {
            const int I = Skin.GetIndex(N.Name);
            if (I < 0)
                Problem("no SKINOBJECTS record \"" + std::string(N.Name) + "\" (a " + N.TypeWord + ")");
            else if (ObjectTypeWord(*Skin.ObjectList[I]) != N.TypeWord)
                Problem("object \"" + std::string(N.Name) + "\" is a " + ObjectTypeWord(*Skin.ObjectList[I]) +
                        ", the frame reads a " + N.TypeWord);
        }
    }

    // The corner points split a look of W x H into a fixed start, a middle and a fixed end along
    // each direction it resizes in (both when the right-bottom point is set, else across when the
    // right-top point is, else down when the left-bottom point is); the middles are tiled or
    // stretched, so each must have a length.
    void CheckMiddles(const std::string& What, int W, int H, TPoint LT, TPoint RT, TPoint LB, TPoint RB) {
        // An unset point is (0,0) and passes. A point on the far edge, such as X equal to W, is
        // allowed too, since it marks a boundary and not a pixel.
        for (const TPoint& P : {LT, RT, LB, RB})
            if (P.X < 0 || P.Y < 0 || P.X > W || P.Y > H)
                Problem(What + ": corner point " + Str(P) + " lies outside its look (" + Size(W, H) + ")");
        // One coordinate other than zero is enough for the right-top or left-bottom point to count
        // as set, while the right-bottom point below needs both.
        auto Set = [](TPoint P) { return P.X != 0 || P.Y != 0; };
        const bool Both = RB.X != 0 && RB.Y != 0;
        const bool Across = Both || Set(RT);
        const bool Down = Both || (!Set(RT) && Set(LB));
        // In a 100x30 look with LT (10,20), RT (90,20) and the other two unset, only Across holds
        // and the middle runs from 10 to 90, 80 wide. RT.X of 10 would leave no width and be
        // reported. When both directions resize, the bottom edge must have a middle of its own as
        // well.
        if (Across && (RT.X <= LT.X || (Both && RB.X <= LB.X)))
            Problem(What + ": the tiled middle has no width (corner points " + Str(LT) + " " + Str(RT) + " " +
                    Str(LB) + " " + Str(RB) + ")");
        // The same test turned by a quarter: the left edge needs a middle between LT and LB and,
        // when both directions resize, the right edge one between RT and RB. A look that resizes
        // only across is not asked for this.
        if (Down && (LB.Y <= LT.Y || (Both && RB.Y <= RT.Y)))
            Problem(What + ": the tiled middle has no height (corner points " + Str(LT) + " " + Str(RT) +
                    " " + Str(LB) + " " + Str(RB) + ")");
    }

    // Compares the frame's geometry with the frame picture. An empty client rect ends the check at
    // once, because the corner points are judged against that rect and one cause would give
    // several reports.
    void CheckFormInfo(TMemIniFile& Raw, TspSkinData& Skin) {
        const int W = Skin.Picture->Width(), H = Skin.Picture->Height();
        const TRect& C = Skin.ClientRect;
        if (IsNullRect(C)) {
            Problem("FORMINFO: clientrect is empty, so the frame is not drawn from the skin");
            return;
        }
        if (!Inside(C, W, H))
            Problem("FORMINFO: clientrect " + Str(C) + " lies outside the frame picture (" + Size(W, H) +
                    ")");
        // The reader moves corner points that disagree with the client rect; a skin whose points move
        // is not drawn as its author laid it out.
        const struct {
            const char* Key;
            TPoint Loaded;
        } Corners[] = {{"lefttoppoint", Skin.LTPoint},
                       {"righttoppoint", Skin.RTPoint},
                       {"leftbottompoint", Skin.LBPoint},
                       {"rightbottompoint", Skin.RBPoint}};
        for (const auto& P : Corners) {
            // Read from the raw file, as the loaded skin holds only the points after the reader
            // has moved them.
            const TPoint Written = ReadPoint(&Raw, "FORMINFO", P.Key);
            if (!EqPoints(Written, P.Loaded))
                Problem(std::string("FORMINFO: ") + P.Key + " " + Str(Written) +
                        " disagrees with clientrect " + Str(C) + " (read as " + Str(P.Loaded) + ")");
        }
        CheckMiddles("FORMINFO", W, H, Skin.LTPoint, Skin.RTPoint, Skin.LBPoint, Skin.RBPoint);
        // Both rects may be left out, so only those given are tested.
        for (const TRect* R : {&Skin.CaptionRect, &Skin.ButtonsRect})
            if (!IsNullRect(*R) && !Inside(*R, W, H))
                Problem("FORMINFO: rect " + Str(*R) + " lies outside the frame picture (" + Size(W, H) + ")");
    }

    // A caption object answers a press as the caption (the window moves), so no frame button may lie
    // under one. The layout places the buttons that are drawn from a picture of their own: in the
    // buttons rect when the skin has one, where the caption object keeps its own rect, else in the
    // caption rect, where the layout ends the caption object at the buttons. The others stay where
    // their skin rect puts them.
    void CheckCaptionButtons(TspSkinData& Skin) {
        std::vector<const TspDataSkinObject*> Captions;
        // The pointers refer to objects owned by Skin.ObjectList, which is not changed while they
        // are in use.
        std::vector<std::pair<const TspDataSkinObject*, TStdCommand>> Buttons;
        for (const auto& O : Skin.ObjectList) {
            if (dynamic_cast<const TspDataSkinCaption*>(O.get())) Captions.push_back(O.get());
            if (const auto* B = dynamic_cast<const TspDataSkinStdButton*>(O.get()))
                Buttons.emplace_back(B, B->Command);
            if (const auto* A = dynamic_cast<const TspDataSkinAnimate*>(O.get()); A && A->ButtonStyle)
                Buttons.emplace_back(A, A->Command);
        }
        const bool InRow = !IsNullRect(Skin.ButtonsRect);
        std::vector<std::pair<const TspDataSkinObject*, TRect>> Places;
        // X is the edge where the next button starts. It begins at the left end of the buttons
        // rect when the buttons sit on the left, otherwise at the right end, and moves inward.
        int X = Skin.ButtonsInLeft ? Skin.ButtonsRect.Left : Skin.ButtonsRect.Right;
        // The order of the commands is the order of the buttons from the edge inward, and buttons
        // with the same command keep their order in ObjectList. With the right end at 300, an
        // offset of 2 and 20 wide buttons on the right, close takes 280 to 300 and maximize 258 to
        // 278.
        for (TStdCommand C : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray, cmDefault})
            for (const auto& [B, Command] : Buttons) {
                if (Command != C) continue;
                // A button cut from the frame picture stays at its skin rect and takes no room in
                // the row, so X does not move for it.
                if (!B->SkinRectInAPicture) {
                    Places.emplace_back(B, B->SkinRect);
                    continue;
                }
                // Without a buttons rect, the layout ends the caption object at these buttons, so
                // they cannot lie under it and get no place to test.
                if (!InRow) continue;
                const int W = RectWidth(B->SkinRect), H = RectHeight(B->SkinRect);
                const int L = Skin.ButtonsInLeft ? X : X - W;
                Places.emplace_back(B, TRect{L, Skin.ButtonsRect.Top, L + W, Skin.ButtonsRect.Top + H});
                X += (Skin.ButtonsInLeft ? 1 : -1) * (W + Skin.ButtonsOffset);
            }
        for (const auto* Caption : Captions)
            for (const auto& [B, R] : Places) {
                // Only the centre is tested, so a slight overlap at an edge is accepted. A button
                // at 280,4,300,24 has its centre at (290,14); a caption object ending at 285 does
                // not hold that point, one ending at 295 does.
                const TPoint Centre{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
                if (PointInRect(Caption->SkinRect, Centre))
                    Problem("object \"" + B->IDName + "\" at " + Str(R) + " lies under caption object \"" +
                            Caption->IDName + "\" " + Str(Caption->SkinRect) +
                            ": a press on it moves the window instead");
            }
    }

    void CheckPopupWindow(TspSkinData& Skin) {
        const auto& P = *Skin.PopupWindow;
        // A negative index means that the popup window has no picture, which leaves nothing to
        // measure.
        if (P.WindowPictureIndex < 0) return;
        if (P.WindowPictureIndex >= static_cast<int>(Skin.ActivePictures.size())) {
            Problem("POPUPWINDOW: windowpictureindex " + std::to_string(P.WindowPictureIndex) +
                    " names no active picture");
            return;
        }
        const auto& B = *Skin.ActivePictures[P.WindowPictureIndex];
        CheckMiddles("POPUPWINDOW", B.Width(), B.Height(), P.LTPoint, P.RTPoint, P.LBPoint, P.RBPoint);
        if (!IsNullRect(P.ItemsRect) && !Inside(P.ItemsRect, B.Width(), B.Height()))
            Problem("POPUPWINDOW: itemsrect " + Str(P.ItemsRect) + " lies outside its picture");
    }

    // Rects of looks must lie in their picture, and the looks of one thing's states share a size.
    void CheckRects(const std::string& What, TWritten& W, int PictureIndex, TspSkinData& Skin,
                    const std::vector<TKeyGroup>& Groups, const std::vector<const char*>& Places = {}) {
        // Stays null only when the index lies past the active pictures. A negative index stands
        // for the frame picture, which is how CheckObject asks for it.
        const TBitmap* Picture = nullptr;
        std::string PictureName = "the frame picture";
        if (PictureIndex >= 0 && PictureIndex < static_cast<int>(Skin.ActivePictures.size())) {
            Picture = Skin.ActivePictures[PictureIndex].get();
            PictureName = Skin.ActivePictureNames.Get(PictureIndex);
        } else if (PictureIndex < 0)
            Picture = Skin.Picture.get();
        for (const std::string& Key : W.Keys()) {
            // The length test comes first because the subtraction after it would wrap around for
            // shorter keys. Area keys and button places are skipped since they are relative to the
            // control, where a comparison with the whole picture says nothing.
            if (Key.size() < 4 || Key.compare(Key.size() - 4, 4, "rect") != 0 || AreaRectKeys.count(Key) ||
                std::find(Places.begin(), Places.end(), Key) != Places.end())
                continue;
            const TRect R = W.Rect(Key);
            if (IsNullRect(R)) continue;
            if (!Picture) {
                Problem(What + ": " + Key + " " + Str(R) + " points into picture " +
                        std::to_string(PictureIndex) + ", which the skin does not have");
                // One report is enough: the other rects of this record point into the same absent
                // picture. The size comparison below is skipped too.
                return;
            }
            if (!Inside(R, Picture->Width(), Picture->Height()))
                Problem(What + ": " + Key + " " + Str(R) + " lies outside " + PictureName + " (" +
                        Size(Picture->Width(), Picture->Height()) + ")");
        }
        // Places were left out above but take part here, so the place of a button must have the
        // same size as its other looks.
        auto CheckGroups = [&](const std::vector<TKeyGroup>& List) {
            for (const auto& G : List) {
                const TKeyGroup* Group = &G;
                TRect First{};
                std::string FirstKey;
                for (const auto& Key : *Group) {
                    if (!W.Has(Key)) continue;
                    const TRect R = W.Rect(Key);
                    if (IsNullRect(R)) continue;
                    // The first rect that is present and not empty sets the size for the rest of
                    // its group. With a skinrect of 100x30, a downskinrect of 100x28 is reported
                    // with both sizes, while looks left out or empty are passed over.
                    if (FirstKey.empty()) {
                        First = R;
                        FirstKey = Key;
                    } else if (RectWidth(R) != RectWidth(First) || RectHeight(R) != RectHeight(First))
                        Problem(What + ": " + Key + " is " + Size(RectWidth(R), RectHeight(R)) + ", " +
                                FirstKey + " is " + Size(RectWidth(First), RectHeight(First)));
                }
            }
        };
        CheckGroups(CommonGroups);
        CheckGroups(Groups);
    }

    // Areas are placed inside the image of a look (Look names the rect that gives its size): text,
    // check picture, thumb track and client areas that leave it are cut off or drawn elsewhere.
    void CheckAreas(const std::string& What, TWritten& W, const char* Look,
                    std::initializer_list<const char*> Keys) {
        // Areas count from the look's own corner, so only its width and height matter. A skinrect
        // of 10,40,110,70 is 100x30: a textrect of 5,5,95,25 fits, one reaching to 105 does not.
        // Without a look there is no size to compare with.
        const TRect L = W.Rect(Look);
        if (IsNullRect(L)) return;
        for (const char* Key : Keys) {
            const TRect R = W.Rect(Key);
            if (W.Has(Key) && !IsNullRect(R) && !Inside(R, RectWidth(L), RectHeight(L)))
                Problem(What + ": " + Key + " " + Str(R) + " lies outside its look " + Look + " (" +
                        Size(RectWidth(L), RectHeight(L)) + ")");
        }
    }

    // Button places lie inside the control's look; one that does not is most likely a rect of the
    // picture written where the control reads a place.
    void CheckPlaces(const std::string& What, TWritten& W, const std::vector<const char*>& Keys) {
        const TRect L = W.Rect("skinrect");
        if (IsNullRect(L)) return;
        for (const char* Key : Keys) {
            // With a skinrect of 120x24, a place of 100,2,118,22 passes. A rect such as
            // 130,200,148,220 falls outside and gets the longer message, which tells the reader
            // that the key is a place and not a picture rect.
            const TRect R = W.Rect(Key);
            if (W.Has(Key) && !IsNullRect(R) && !Inside(R, RectWidth(L), RectHeight(L)))
                Problem(What + ": " + Key + " " + Str(R) +
                        " is a button's place in the control and lies outside " + "its look skinrect (" +
                        Size(RectWidth(L), RectHeight(L)) + ")");
        }
    }

    // Saves the object into a scratch ini and checks it by key, so new object types need no code
    // here as long as they write their rects under keys ending in "rect". Objects have no button
    // groups of their own, hence the empty list.
    void CheckObject(TspSkinData& Skin, TspDataSkinObject& O) {
        TWritten W;
        W.Section = O.IDName;
        O.SaveToFile(&W.Ini);
        const std::string What = "object \"" + O.IDName + "\"";
        // Objects whose looks are not in an active picture are cut from the frame picture.
        const int Index = O.SkinRectInAPicture || O.ActivePictureIndex >= 0 ? O.ActivePictureIndex : -1;
        CheckRects(What, W, Index, Skin, {});
        CheckAreas(What, W, "skinrect", {"textrect", "imagerect"});
    }

    // The counterpart of CheckObject for controls. The type word picks which keys are places and
    // which button groups apply, then the same helpers check rects, areas, places and corner
    // points.
    void CheckControl(TspSkinData& Skin, TspDataSkinControl& C) {
        TWritten W;
        W.Section = C.IDName;
        C.SaveToFile(&W.Ini);
        const std::string What = "record \"" + C.IDName + "\"";
        const std::string Word = ControlTypeWord(C);
        // The choice decides what "downbuttonrect" is compared with. For these types it is the
        // pressed look of the single button and must match buttonrect; for the others it is the
        // down button and is matched with its own active and pressed looks.
        const bool OneButton = Word == "edit" || Word == "combobox" || Word == "memo";
        if (C.PictureIndex < 0) return; // drawn from fonts and colours only
        const auto& Places = ButtonPlaceKeys(Word);
        CheckRects(What, W, C.PictureIndex, Skin, OneButton ? OneButtonGroups : UpDownGroups, Places);
        CheckAreas(What, W, "skinrect",
                   {"clientrect", "textarea", "checkimagearea", "trackarea", "captionrect"});
        CheckPlaces(What, W, Places);
        // Item text is placed within an item, so here the size comes from itemrect and not from
        // the whole control.
        CheckAreas(What, W, "itemrect", {"itemtextrect"});
        // Corner points are relative to the control's look, so they are checked against its size
        // and not the picture's. Records without these points, or without a look, have no middles
        // to check.
        if (W.Has("lefttoppoint") && !IsNullRect(C.SkinRect))
            CheckMiddles(What, RectWidth(C.SkinRect), RectHeight(C.SkinRect), W.Point("lefttoppoint"),
                         W.Point("righttoppoint"), W.Point("leftbottompoint"), W.Point("rightbottompoint"));
    }

    std::string FName;
    std::string FFileName;
    // Selects the longer list of frame objects in CheckNames; the other checks are the same for
    // both skins.
    bool FMainForm;
    std::vector<std::string> FProblems;
};

// An empty folder stays empty, so paths remain relative to the current directory; adding the slash
// would turn them into paths from the root.
std::string WithSeparator(const std::string& Folder) {
    return Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
}

// Problems of one picture file: it must decode and hold Count pictures of W x H side by side.
void CheckPicture(std::vector<std::string>& Problems, const std::string& Folder, const std::string& File,
                  int W, int H, int Count) {
    const std::string Path = Folder + File;
    if (!FileExists(Path)) {
        Problems.push_back(File + ": the picture is missing");
        return;
    }
    // An error of type Exception while opening or decoding becomes one more finding, so a damaged
    // picture does not keep the remaining ones from being checked.
    try {
        TFileStream S(Path, fmOpenRead);
        const auto Format = gdi::DetectFormat(S);
        if (Format == gdi::PictureFormat::Icon) {
            const gdi::IconFile Icon = gdi::ReadIcon(S);
            // An icon file is judged by the sizes in kAppIconSizes, and W, H and Count are not
            // used for it. Best may offer a picture of another size, hence the exact comparison.
            // The leading :: is needed because the loop variable hides the function Size.
            for (int Size : kAppIconSizes) {
                const auto* Best = Icon.Best(Size);
                if (!Best || Best->Image->Width() != Size || Best->Image->Height() != Size)
                    Problems.push_back(File + ": no " + ::Size(Size, Size) + " picture in the icon");
            }
            return;
        }
        // Whatever is not recognised as an icon, PNG or JPEG goes to the BMP reader.
        std::unique_ptr<gdi::Surface> P = Format == gdi::PictureFormat::Png    ? gdi::ReadPng(S)
                                          : Format == gdi::PictureFormat::Jpeg ? gdi::ReadJpeg(S)
                                                                               : gdi::ReadBmp(S);
        // The pictures lie in one row: the width is multiplied by Count and the height is not.
        // Eleven pictures of 16x16 need a file of 176x16.
        if (P->Width() != W * Count || P->Height() != H)
            Problems.push_back(File + ": is " + Size(P->Width(), P->Height()) + ", the application needs " +
                               (Count > 1 ? std::to_string(Count) + " pictures of " : "") + Size(W, H));
    } catch (const Exception& E) {
        Problems.push_back(File + ": the picture does not decode: " + E.Message);
    }
}

} // namespace

std::vector<std::string> LintSkinFile(const std::string& IniFileName, bool MainForm) {
    return TLinter(IniFileName, MainForm).Run();
}

// Checks the dialogs' skin first and the main form's second, and returns the findings in that
// order. A missing file in one does not keep the other from being checked.
std::vector<std::string> LintSkinFolder(const std::string& Folder) {
    auto Problems = LintSkinFile(WithSeparator(Folder) + kFormSkinFile, false);
    const auto Main = LintSkinFile(WithSeparator(Folder) + kMainFormSkinFile, true);
    Problems.insert(Problems.end(), Main.begin(), Main.end());
    return Problems;
}

// Pictures come from two sources: those named in the environment ini, whose file names can change
// with the configuration, and the fixed list of AppFormPictures. Both are looked up under BinDir.
std::vector<std::string> LintRuntimePictures(const std::string& BinDir, const std::string& EnvIniFile) {
    std::vector<std::string> Problems;
    const std::string Dir = WithSeparator(BinDir);
    TMemIniFile Env(EnvIniFile);
    const char* const E = "Environment";
    auto Name = [&](const char* Key) { return Env.ReadString(E, Key, ""); };
    CheckPicture(Problems, Dir, Name("CoverFormBackgroundFile"), kCoverWidth, kCoverHeight, 1);
    CheckPicture(Problems, Dir, Name("DVDSourceFormImageFile"), kDVDSourceImageWidth, kDVDSourceImageHeight,
                 1);
    CheckPicture(Problems, Dir, Name("MainFormFileListBackgroundFile"), kMainBackgroundWidth,
                 kMainBackgroundHeight, 1);
    // The zero size is not used for a file in icon format, since CheckPicture returns before the
    // comparison. A file in another format is reported as having the wrong size.
    CheckPicture(Problems, Dir, Name("ApplicationIcon"), 0, 0, 1);
    // Only the extent of the rect counts: the background picture must be exactly as wide and high
    // as the area it fills, wherever that area lies.
    const TRect Icons = StringToRect(Name("IconsBackgroundRect"));
    CheckPicture(Problems, Dir, Name("OutputSettingsIconsBackgroundFile"), RectWidth(Icons),
                 RectHeight(Icons), 1);
    // One size holds for all the icons found below. A missing setting reads as 0, and the icons
    // are then reported against that.
    const int IconW = Env.ReadInteger(E, "MainFormProfileListIconWidth", 0);
    const int IconH = Env.ReadInteger(E, "MainFormProfileListIconHeight", 0);
    TStringList Keys;
    Env.ReadSection(E, &Keys);
    for (int I = 0; I < Keys.Count(); ++I) {
        const std::string K = Keys.Get(I);
        // Icons are found by the form of their key, so new ones need no change here.
        // "MainFormProfileListIconWidth" has the right start but not the ending, and is passed
        // over.
        if (K.rfind("MainForm", 0) == 0 && K.size() > 12 && K.compare(K.size() - 8, 8, "IconFile") == 0)
            CheckPicture(Problems, Dir, Env.ReadString(E, K, ""), IconW, IconH, 1);
    }
    for (const auto& P : AppFormPictures())
        CheckPicture(Problems, Dir, P.File, P.Width, P.Height, P.Count);
    return Problems;
}
