/*
 * Loads a skin from a folder or from a compressed payload, saves it again, and tells the forms and
 * controls when it changes. Both load paths call BeginChange, read everything into a scratch
 * TspSkinData, move the result over with TakeSkin and finish with EndChange; a failure ends in
 * AbandonChange, which leaves no skin. Empty and ChangeSkinDataProcess show receivers of the
 * messages how far a change has come. The picture list and the list of picture names run in
 * parallel, and other records refer to pictures by that index, so both have to change together.
 */
#include "skin/model/SkinDataComponent.h"

#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Text.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/CompressedSkin.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinPictures.h"
#include "skin/model/SkinScreen.h"
#include "skin/model/SkinTypeWords.h"

#include <algorithm>

namespace {

// The sections a description must have before a load begins. A skin without controls still
// qualifies, because WriteCtrls stores a "count" of 0 and one key is enough. CURSORS and SKINAREAS
// are not in the list, so a skin may leave them out.
const char* const kRequiredSections[] = {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"};
// Written as "ver" under VERSION. It is separate from the version number at the head of a
// compressed payload, which LoadPayload checks.
constexpr int kSkinFileVersion = 2;
constexpr int kMinStartCursorIndex = 1;
const char* const kStoredIniName = "skin.ini";

// The five main pictures in the order PICTURES names them and the payload carries them.
struct TMainPicture {
    const char* Key;
    // Pointers to members instead of pointers to objects let one table serve both this skin and
    // the scratch skin, as in the swap that TakeSkin makes.
    std::unique_ptr<TBitmap> TspSkinData::*Picture;
    std::string TspSkinData::*Name;
};
// The order is part of the payload format. LoadPayload reads the bitmaps by row number and
// PayloadCarries names rows 1, 3 and 4 by number, so moving or inserting a row would misread
// stored skins.
const TMainPicture kMainPictures[] = {
    {"picture", &TspSkinData::Picture, &TspSkinData::PictureName},
    {"inactivepicture", &TspSkinData::InActivePicture, &TspSkinData::InActivePictureName},
    {"mask", &TspSkinData::MaskPicture, &TspSkinData::MaskPictureName},
    {"rolluppicture", &TspSkinData::RollUpPicture, &TspSkinData::RollUpPictureName},
    {"rollupmask", &TspSkinData::RollUpMaskPicture, &TspSkinData::RollUpMaskPictureName},
};

// A section counts as present when it holds at least one key.
bool HasKeys(TCustomIniFile* IniFile, const char* Section) {
    TStringList Keys;
    IniFile->ReadSection(Section, &Keys);
    return Keys.Count() > 0;
}

// Which main pictures a payload of each version carries (in MainPictures order).
bool PayloadCarries(int Version, int Picture) {
    // Version 1 carries rows 0, 2, 3 and 4, version 2 carries all five, and version 3 carries rows
    // 0, 1 and 2. With another version number only rows 0 and 2 count as present.
    switch (Picture) {
    case 1: // inactive picture
        return Version == 2 || Version == 3;
    case 3: // rolled-up picture and its mask
    case 4:
        return Version == 1 || Version == 2;
    default:
        return true;
    }
}

using FI = TspFields<TspSkinData>;
using FormInfoLayer = TspFieldLayer<TspSkinData>;

// The corner areas are widened to cover the frame border, and with a mask the region and the hit
// test points fall back to the client area and the corner points.
void AdjustFormInfo(TspSkinData& S) {
    // The mask name decides the branch, so PICTURES must have been read before FORMINFO. Without a
    // mask, the mask area and the hit test points stay as they were read.
    if (!S.MaskPictureName.empty()) {
        if (IsNullRect(S.MaskRectArea))
            S.MaskRectArea = S.ClientRect;
        else {
            // Grows the area to the union of both rects. With a mask area from 10 to 90 and a
            // client area from 5 to 80 across, the result runs from 5 to 90.
            S.MaskRectArea.Left = Min(S.MaskRectArea.Left, S.ClientRect.Left);
            S.MaskRectArea.Top = Min(S.MaskRectArea.Top, S.ClientRect.Top);
            S.MaskRectArea.Right = Max(S.MaskRectArea.Right, S.ClientRect.Right);
            S.MaskRectArea.Bottom = Max(S.MaskRectArea.Bottom, S.ClientRect.Bottom);
        }
        // Takes the corner points as the file gives them. This has to come before the block below,
        // which moves those points.
        if (IsNullPoint(S.HitTestLTPoint)) S.HitTestLTPoint = S.LTPoint;
        if (IsNullPoint(S.HitTestRTPoint)) S.HitTestRTPoint = S.RTPoint;
        if (IsNullPoint(S.HitTestLBPoint)) S.HitTestLBPoint = S.LBPoint;
        if (IsNullPoint(S.HitTestRBPoint)) S.HitTestRBPoint = S.RBPoint;
    }
    // Corners that share an X or a Y span no area, as when the keys are missing and all points are
    // zero. They are left alone, since moving them to the client area would make up corners the
    // skin does not have.
    if (S.RBPoint.X != S.LTPoint.X && S.RBPoint.Y != S.LTPoint.Y) {
        const TRect& C = S.ClientRect;
        // Each corner point is moved inwards until it reaches the client area, and is kept if it
        // already lies further in. With LTPoint at (10, 20) and a client area that starts at (4,
        // 30), the point becomes (10, 30).
        S.LTPoint = TPoint{Max(S.LTPoint.X, C.Left), Max(S.LTPoint.Y, C.Top)};
        S.RTPoint = TPoint{Min(S.RTPoint.X, C.Right), Max(S.RTPoint.Y, C.Top)};
        S.LBPoint = TPoint{Max(S.LBPoint.X, C.Left), Min(S.LBPoint.Y, C.Bottom)};
        S.RBPoint = TPoint{Min(S.RBPoint.X, C.Right), Min(S.RBPoint.Y, C.Bottom)};
    }
}

} // namespace

// Stops at the first section without keys. LoadFromFile asks this before BeginChange, so an
// unsuitable file is ignored without an error and the present skin stays in use.
bool TspSkinData::HasRequiredSections(TCustomIniFile* IniFile) {
    return std::all_of(std::begin(kRequiredSections), std::end(kRequiredSections),
                       [IniFile](const char* S) { return HasKeys(IniFile, S); });
}

// One table serves reading, writing and the copy in TakeSkin. A form member left out of it would
// not only be missing from the file, but would also be lost on the way from the scratch skin to
// this one. The second list holds the same 38 keys in another order, so a new key belongs in both.
const TspFieldLayer<TspSkinData>& TspSkinData::FormInfoFields() {
    using C = TspSkinData;
    static const FormInfoLayer L{
        nullptr,
        {
            FI::Point<&C::LTPoint>("lefttoppoint"),
            FI::Point<&C::RTPoint>("righttoppoint"),
            FI::Point<&C::LBPoint>("leftbottompoint"),
            FI::Point<&C::RBPoint>("rightbottompoint"),
            FI::Rect<&C::ClientRect>("clientrect"),
            FI::Integer<&C::BGPictureIndex>("bgpictureindex", -1),
            FI::Integer<&C::MDIBGPictureIndex>("mdibgpictureindex", -1),
            FI::Boolean<&C::LeftStretch>("leftstretch"),
            FI::Boolean<&C::RightStretch>("rightstretch"),
            FI::Boolean<&C::TopStretch>("topstretch"),
            FI::Boolean<&C::BottomStretch>("bottomstretch"),
            FI::Boolean<&C::StretchEffect>("stretcheffect"),
            FI::Word<&C::StretchType>("stretchtype", SkinWords::kStretch, spstFull),
            FI::Boolean<&C::MDIBGStretchEffect>("mdibgstretcheffect"),
            FI::Word<&C::MDIBGStretchType>("mdibgstretchtype", SkinWords::kStretch, spstFull),
            FI::Rect<&C::ButtonsRect>("buttonsrect"),
            FI::Rect<&C::CaptionRect>("captionrect"),
            FI::Integer<&C::ButtonsOffset>("buttonsoffset", 0),
            FI::Boolean<&C::ButtonsInLeft>("buttonsinleft"),
            FI::Rect<&C::MaskRectArea>("maskrectarea"),
            FI::Point<&C::HitTestLTPoint>("hittestlefttoppoint"),
            FI::Point<&C::HitTestRTPoint>("hittestrighttoppoint"),
            FI::Point<&C::HitTestLBPoint>("hittestleftbottompoint"),
            FI::Point<&C::HitTestRBPoint>("hittestrightbottompoint"),
            FI::Point<&C::RollUpLeftPoint>("rollupleftpoint"),
            FI::Point<&C::RollUpRightPoint>("rolluprightpoint"),
            FI::Rect<&C::MainMenuRect>("mainmenurect"),
            FI::Rect<&C::IconRect>("iconrect"),
            FI::Boolean<&C::MainMenuPopupUp>("mainmenupopupup"),
            FI::Integer<&C::BorderWidth>("borderwidth", 0),
            FI::Integer<&C::FormMinWidth>("formminwidth", 0),
            FI::Boolean<&C::MDITabsTransparent>("mditabstransparent"),
            FI::Boolean<&C::MainMenuBarTransparent>("mainmenubartransparent"),
            FI::Integer<&C::CursorIndex>("cursorindex", -1),
            FI::Boolean<&C::AutoRenderingInActiveImage>("autorenderinginactiveimage"),
            FI::Word<&C::InActiveEffect>("inactiveeffect", SkinWords::kInActiveEffect, ieBrightness),
            FI::Rect<&C::SizeGripArea>("sizegriparea"),
            FI::Text<&C::StatusBarName>("statusbarname"),
        },
        {"lefttoppoint",
         "righttoppoint",
         "leftbottompoint",
         "rightbottompoint",
         "clientrect",
         "bgpictureindex",
         "mdibgpictureindex",
         "maskrectarea",
         "leftstretch",
         "rightstretch",
         "topstretch",
         "bottomstretch",
         "stretcheffect",
         "stretchtype",
         "mdibgstretcheffect",
         "mdibgstretchtype",
         "buttonsrect",
         "captionrect",
         "buttonsoffset",
         "buttonsinleft",
         "hittestlefttoppoint",
         "hittestrighttoppoint",
         "hittestleftbottompoint",
         "hittestrightbottompoint",
         "rollupleftpoint",
         "rolluprightpoint",
         "mainmenurect",
         "iconrect",
         "mainmenupopupup",
         "borderwidth",
         "cursorindex",
         "autorenderinginactiveimage",
         "inactiveeffect",
         "formminwidth",
         "sizegriparea",
         "statusbarname",
         "mditabstransparent",
         "mainmenubartransparent"},
        &AdjustFormInfo};
    return L;
}

// ---- construction ---------------------------------------------------------------------------------

TspSkinData::TspSkinData(TComponent* AOwner)
    : TComponent(AOwner), PopupWindow(std::make_unique<TspDataSkinPopupWindow>()),
      HintWindow(std::make_unique<TspDataSkinHintWindow>()), SkinColors(std::make_unique<TspSkinColors>()) {
    // The five bitmaps exist from here on. Clearing empties them in place and TakeSkin swaps them,
    // so the pointers do not become null and other methods use them without a check.
    for (const auto& P : kMainPictures)
        this->*P.Picture = NewSkinPicture();
}

TspSkinData::~TspSkinData() {
    // Marks the skin as empty before its records go, so the flag does not promise data that is
    // being removed. No message is sent from here.
    Empty = true;
    ClearObjects();
}

// ---- published properties -------------------------------------------------------------------------

void TspSkinData::SetSkinnableForm(bool Value) {
    // An unchanged value causes no broadcast. While the component is being designed or loaded from
    // its form, the value is stored but nobody is told.
    if (FSkinnableForm == Value) return;
    FSkinnableForm = Value;
    if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
        SendSkinDataMessage(WM_SETSKINNABLEFORM);
}

void TspSkinData::SetCompressedStoredSkin(TspCompressedStoredSkin* Value) {
    // The old component is released before the pointer is replaced, and the new one is asked to
    // report its destruction, which Notification relies on. There is no test for an equal value,
    // so assigning the same stored skin again reloads it. Assigning null keeps the skin that is
    // loaded.
    if (FCompressedStoredSkin) FCompressedStoredSkin->RemoveFreeNotification(this);
    FCompressedStoredSkin = Value;
    if (Value) Value->FreeNotification(this);
    if (!ComponentState().Contains(csDesigning) && Value) LoadCompressedStoredSkin(Value);
}

void TspSkinData::SetResourceStrData(TspResourceStrData* Value) {
    if (FResourceStrData) FResourceStrData->RemoveFreeNotification(this);
    FResourceStrData = Value;
    if (Value) Value->FreeNotification(this);
    // Sent for null as well, so that receivers learn that the texts are gone.
    if (!ComponentState().Contains(csDesigning)) SendSkinDataMessage(WM_CHECKOBJECTSHINT);
}

void TspSkinData::SetSkinList(TspCompressedSkinList* Value) {
    if (FSkinList) FSkinList->RemoveFreeNotification(this);
    FSkinList = Value;
    if (Value) Value->FreeNotification(this);
    // The index may have been set before the list was. This call then loads the skin it points to,
    // and does nothing if the index is outside the list.
    if (!ComponentState().Contains(csDesigning)) LoadStoredSkinOfList();
}

void TspSkinData::SetSkinIndex(int Value) {
    if (Value == FSkinIndex) return;
    // Without a list there is no range to test, so the number is kept as it is and checked once a
    // list arrives.
    if (!FSkinList) {
        FSkinIndex = Value;
        return;
    }
    // With three skins in the list, 3 and -1 are ignored and the previous index stays.
    if (Value < 0 || Value >= FSkinList->Skins()->Count()) return;
    FSkinIndex = Value;
    if (!ComponentState().Contains(csDesigning)) LoadStoredSkinOfList();
}

void TspSkinData::LoadStoredSkinOfList() {
    // The range is tested again because FSkinIndex can come from a time without a list or with a
    // longer one.
    if (FSkinList && FSkinIndex >= 0 && FSkinIndex < FSkinList->Skins()->Count())
        LoadCompressedStoredSkin(FSkinList->Skins()->Items(FSkinIndex)->StoredSkin());
}

void TspSkinData::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Only the pointer to the dying component is dropped. The setters are not used for this, as
    // they would call back into that component. The loaded skin stays, since its data was taken
    // over and does not depend on the source.
    if (Operation != opRemove) return;
    if (AComponent == FCompressedStoredSkin) FCompressedStoredSkin = nullptr;
    if (AComponent == FResourceStrData) FResourceStrData = nullptr;
    if (AComponent == FSkinList) FSkinList = nullptr;
}

// ---- messages -------------------------------------------------------------------------------------

void TspSkinData::SendSkinDataMessage(unsigned Msg) {
    // The message carries the address of this object, so a receiver can compare it with the skin
    // data it uses.
    TspSkinScreen::Instance().Broadcast(Owner(), Msg, reinterpret_cast<std::intptr_t>(this), kSkinMessageTag);
}

// Opens a change. Empty is set before the message goes out, so receivers already see that there is
// no skin to draw with. Each call has to be followed by either EndChange or AbandonChange;
// otherwise both flags stay set.
void TspSkinData::BeginChange() {
    Empty = true;
    ChangeSkinDataProcess = true;
    SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
}

// Closes a change that failed. The former skin is not brought back: everything is cleared, Empty
// stays true, and receivers are told to refresh without a skin.
void TspSkinData::AbandonChange() {
    ClearAll();
    ChangeSkinDataProcess = false;
    SendSkinDataMessage(WM_CHANGESKINDATA);
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

void TspSkinData::EndChange() {
    // Must come before the broadcast, because controls copy from the new records while they handle
    // it. ChangeSkinDataProcess is still true at that point and is false by the time the last
    // message is sent.
    Empty = false;
    SendSkinDataMessage(WM_CHANGESKINDATA);
    ChangeSkinDataProcess = false;
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

// ---- clearing -------------------------------------------------------------------------------------

void TspSkinData::ClearObjects() {
    // Drops the records and active pictures but leaves the five main pictures, which ClearAll
    // adds. The popup and hint window records are kept as objects; only their picture index is
    // reset, to -1, so they no longer point into the emptied picture list.
    AreaList.clear();
    ObjectList.clear();
    CtrlList.clear();
    ActivePictures.clear();
    PopupWindow->WindowPictureIndex = -1;
    HintWindow->WindowPictureIndex = -1;
    CursorFileNames.Clear();
    ActivePictureNames.Clear();
    SkinColors->SetColorsToDefault();
}

void TspSkinData::ClearAll() {
    ClearObjects();
    for (const auto& P : kMainPictures) {
        // The bitmap is emptied and not replaced, so a pointer to it remains valid. The form
        // values and the author details are not touched by clearing.
        EmptyPicture((this->*P.Picture).get());
        (this->*P.Name).clear();
    }
    Empty = true;
}

void TspSkinData::ClearSkin() {
    ClearAll();
    // Sends the same three messages in the same order as a load, so receivers need no separate
    // case for a cleared skin.
    SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    SendSkinDataMessage(WM_CHANGESKINDATA);
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

// ---- loading --------------------------------------------------------------------------------------

void TspSkinData::LoadFromFile(const std::string& FileName) {
    // A file that does not exist is ignored without an error, and the present skin stays.
    if (!FileExists(FileName)) return;
    TMemIniFile Ini(FileName);
    if (!HasRequiredSections(&Ini)) return;
    BeginChange();
    // The skin is read into a scratch model and taken over only when every part of it was read, so
    // a failure leaves no half-loaded skin behind.
    try {
        // The scratch skin has no owner, and none of the reading methods sends a message, so forms
        // do not notice it.
        TspSkinData Fresh(nullptr);
        Fresh.LoadFolderSkin(&Ini, ExtractFilePath(FileName));
        TakeSkin(Fresh, TSource::Folder);
    } catch (...) {
        // Ends the change before the error travels on, so that controls are not left waiting if
        // the caller handles it.
        AbandonChange();
        throw;
    }
    // Needs the cursor names that TakeSkin has just brought over, and runs before EndChange so
    // that the cursor numbers are ready when controls react to the new skin.
    InstallCursors();
    EndChange();
}

void TspSkinData::ReadVersionAndPictureNames(TCustomIniFile* IniFile) {
    SkinName = IniFile->ReadString("VERSION", "skinname", "");
    SkinAuthor = IniFile->ReadString("VERSION", "skinauthor", "");
    AuthorEmail = IniFile->ReadString("VERSION", "authoremail", "");
    AuthorURL = IniFile->ReadString("VERSION", "authorurl", "");
    SkinComments = IniFile->ReadString("VERSION", "skincomments", "");
    for (const auto& P : kMainPictures)
        this->*P.Name = IniFile->ReadString("PICTURES", P.Key, "");
}

void TspSkinData::LoadFolderSkin(TCustomIniFile* IniFile, const std::string& Folder) {
    // A value the description cannot hold stops the load naming the description's file; a picture
    // that cannot be read names its own.
    WithFileNamedInErrors(IniFile->FileName(), [&] {
        // Has to be the first step: reading the form section later on looks at MaskPictureName to
        // decide how the mask area and hit test points are completed.
        ReadVersionAndPictureNames(IniFile);
        ReadStrings1(IniFile, "PICTURES", "activepictures", &ActivePictureNames);
        ReadCursors(IniFile, Folder);
        ReadDescriptions(IniFile);
    });
    for (const auto& P : kMainPictures) {
        const std::string& Name = this->*P.Name;
        // An empty name means the skin does not have this picture. It gets an empty bitmap instead
        // of an attempt to open the folder itself.
        if (Name.empty())
            EmptyPicture((this->*P.Picture).get());
        else
            LoadSkinPicture((this->*P.Picture).get(), Folder + Name);
    }
    LoadActivePictures(Folder);
}

void TspSkinData::ReadDescriptions(TCustomIniFile* IniFile) {
    // Shared by both load paths. The area, object and control readers append to their lists, so
    // this belongs on a skin whose lists are empty, as a scratch skin is.
    ReadFormInfo(IniFile);
    PopupWindow->LoadFromFile(IniFile);
    HintWindow->LoadFromFile(IniFile);
    SkinColors->LoadFromFile(IniFile);
    ReadAreas(IniFile);
    ReadObjects(IniFile);
    ReadCtrls(IniFile);
}

void TspSkinData::TakeSkin(TspSkinData& Source, TSource Kind) {
    // Clearing first means that the swaps below hand empty pictures and lists to Source, which is
    // destroyed soon after. Source is not usable as a skin once this returns.
    ClearAll();
    SkinName = Source.SkinName;
    SkinAuthor = Source.SkinAuthor;
    AuthorEmail = Source.AuthorEmail;
    AuthorURL = Source.AuthorURL;
    SkinComments = Source.SkinComments;
    for (const auto& P : kMainPictures) {
        std::swap(this->*P.Picture, Source.*P.Picture);
        this->*P.Name = Source.*P.Name;
    }
    std::swap(ActivePictures, Source.ActivePictures);
    ActivePictureNames.Assign(&Source.ActivePictureNames);
    // LoadPayload does not read the CURSORS section, so a compressed skin has no cursor data to
    // hand over. Its cursor names stay empty from the clearing above.
    if (Kind == TSource::Folder) {
        StartCursorIndex = Source.StartCursorIndex;
        CursorFileNames.Assign(&Source.CursorFileNames);
        FCursorFolder = Source.FCursorFolder;
    }
    // Copies the values as AdjustFormInfo left them in the scratch skin.
    CopyFields(FormInfoFields(), *this, Source);
    PopupWindow->Assign(*Source.PopupWindow);
    HintWindow->Assign(*Source.HintWindow);
    SkinColors->Assign(*Source.SkinColors);
    std::swap(AreaList, Source.AreaList);
    std::swap(ObjectList, Source.ObjectList);
    std::swap(CtrlList, Source.CtrlList);
}

void TspSkinData::LoadCompressedStoredSkin(TspCompressedStoredSkin* AStoredSkin) {
    // With nothing to load, the method returns before BeginChange, so the present skin stays and
    // no message is sent.
    if (!AStoredSkin || AStoredSkin->GetEmpty()) return;
    BeginChange();
    bool Loaded = false;
    try {
        Loaded = LoadPayload(AStoredSkin);
    } catch (...) {
        AbandonChange();
        throw;
    }
    // False means that the payload has a newer version than this code reads. That ends without a
    // skin, as a damaged payload does, but no exception reaches the caller.
    if (!Loaded) {
        AbandonChange();
        return;
    }
    EndChange();
}

bool TspSkinData::LoadPayload(TspCompressedStoredSkin* AStoredSkin) {
    // The payload holds a 32-bit version, then a flag byte and perhaps a bitmap for each main
    // picture of that version, then the count of active pictures and their bitmaps. The text of
    // the description fills the rest. Nothing marks the start of a part, so each read has to
    // consume exactly its own bytes.
    TMemoryStream Payload;
    AStoredSkin->DeCompressToStream(&Payload);
    Payload.SetPosition(0);
    const std::int32_t Version = ReadInt32(&Payload);
    if (Version > kCompressedSkinMaxVersion) return false;

    TspSkinData Fresh(nullptr);
    for (int I = 0; I < static_cast<int>(std::size(kMainPictures)); ++I) {
        // A picture that the version does not carry has no flag byte either. Reading one here
        // would shift all that follows.
        if (!PayloadCarries(Version, I)) continue;
        unsigned char EmptyFlag = 0;
        Payload.ReadBuffer(&EmptyFlag, 1);
        // Flag 0 announces a bitmap. With another value no bytes follow, and the picture stays as
        // the constructor of the scratch skin made it.
        if (EmptyFlag == 0) ReadBitmapImage((Fresh.*kMainPictures[I].Picture).get(), &Payload);
    }
    const std::int32_t Count = ReadInt32(&Payload);
    // A bitmap takes more than one byte, so a count above the number of bytes left must be
    // damaged: with 12 bytes left, 13 is refused. A negative count is refused too, before the loop
    // creates any picture.
    if (Count < 0 || Count > Payload.Size() - Payload.Position()) throw EReadError(ErrorText::kReadError);
    for (std::int32_t I = 0; I < Count; ++I) {
        Fresh.ActivePictures.push_back(NewSkinPicture());
        ReadBitmapImage(Fresh.ActivePictures.back().get(), &Payload);
    }
    // Whatever follows the last bitmap is the description, so its length is the distance to the
    // end of the stream and is not stored.
    std::string Text(static_cast<std::size_t>(Payload.Size() - Payload.Position()), '\0');
    if (!Text.empty()) Payload.ReadBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
    TStringList Lines;
    Lines.SetText(Text);
    TMemIniFile Ini("");
    // From here the text is read by the same methods as the description of a folder skin.
    Ini.SetStrings(&Lines);

    Fresh.ReadVersionAndPictureNames(&Ini);
    ReadStrings1(&Ini, "PICTURES", "activepictures", &Fresh.ActivePictureNames);
    Fresh.ReadDescriptions(&Ini);
    // Comes last, so an error in an earlier step is raised before any part of the new skin has
    // reached this object.
    TakeSkin(Fresh, TSource::Compressed);
    return true;
}

void TspSkinData::LoadFromCompressedFile(const std::string& FileName) {
    WithFileNamedInErrors(FileName, [&] {
        // The holder lives only for this call. It is passed to the loader directly and not through
        // SetCompressedStoredSkin, so FCompressedStoredSkin does not end up pointing at it.
        TspCompressedStoredSkin Stored(nullptr);
        Stored.LoadFromCompressFile(FileName);
        if (!Stored.GetEmpty()) LoadCompressedStoredSkin(&Stored);
    });
}

void TspSkinData::SaveToCompressedFile(const std::string& FileName) {
    TspCompressedStoredSkin Stored(nullptr);
    Stored.LoadFromSkinData(this);
    Stored.SaveToCompressFile(FileName);
}

// ---- sections -------------------------------------------------------------------------------------

void TspSkinData::LoadActivePictures(const std::string& Path) {
    // Appends one picture for each name, so picture 4 belongs to name 4 as long as the picture
    // list was empty before.
    for (int I = 0; I < ActivePictureNames.Count(); ++I) {
        ActivePictures.push_back(NewSkinPicture());
        // A line the count names but the file leaves out is an empty picture, keeping the indexes.
        if (!ActivePictureNames.Get(I).empty())
            LoadSkinPicture(ActivePictures.back().get(), Path + ActivePictureNames.Get(I));
    }
}

void TspSkinData::WriteActivePictures(TCustomIniFile* IniFile) {
    WriteStrings1(IniFile, "PICTURES", "activepictures", &ActivePictureNames);
}

void TspSkinData::ReadCursors(TCustomIniFile* IniFile, const std::string& Path) {
    // A missing value becomes 1, and so does 0 or a negative one; a larger number is kept.
    StartCursorIndex =
        Max(IniFile->ReadInteger("CURSORS", "startcursorindex", kMinStartCursorIndex), kMinStartCursorIndex);
    ReadStrings1(IniFile, "CURSORS", "cursors", &CursorFileNames);
    // Remembered because the files are opened later, by InstallCursors on the skin that took these
    // values over.
    FCursorFolder = Path;
}

// The cursor number follows from the place in the list: with a start index of 5, three files get
// the numbers 5, 6 and 7.
void TspSkinData::InstallCursors() {
    // A cursor file that cannot be loaded leaves its cursor number without a cursor; the others load.
    for (int I = 0; I < CursorFileNames.Count(); ++I)
        TspSkinScreen::Instance().InstallCursor(StartCursorIndex + I, FCursorFolder + CursorFileNames.Get(I));
}

void TspSkinData::WriteCursors(TCustomIniFile* IniFile) {
    IniFile->WriteInteger("CURSORS", "startcursorindex", StartCursorIndex);
    WriteStrings1(IniFile, "CURSORS", "cursors", &CursorFileNames);
}

void TspSkinData::ReadFormInfo(TCustomIniFile* IniFile) {
    ReadFields(FormInfoFields(), *this, IniFile, "FORMINFO");
}

void TspSkinData::WriteFormInfo(TCustomIniFile* IniFile) {
    WriteFields(FormInfoFields(), *this, IniFile, "FORMINFO");
}

void TspSkinData::ReadAreas(TCustomIniFile* IniFile) {
    const int Count = ListCount(IniFile, "SKINAREAS", "count", "");
    for (int I = 0; I < Count; ++I) {
        std::string Name;
        // GetAreaNameRect leaves the rect alone when an entry has no colon, so it needs a value
        // here. Such an entry is still added, with an empty name and a null rect, which keeps
        // later areas at the index the file gives them.
        TRect R = NullRect();
        GetAreaNameRect(IniFile->ReadString("SKINAREAS", IntToStr(I), ""), Name, R);
        AddSkinArea(Name, R);
    }
}

void TspSkinData::WriteAreas(TCustomIniFile* IniFile) {
    // Removes the entries of an earlier, longer list. Going from five areas to three would
    // otherwise leave keys 3 and 4 behind.
    IniFile->EraseSection("SKINAREAS");
    IniFile->WriteInteger("SKINAREAS", "count", static_cast<int>(AreaList.size()));
    for (std::size_t I = 0; I < AreaList.size(); ++I)
        IniFile->WriteString("SKINAREAS", IntToStr(static_cast<int>(I)),
                             AreaList[I]->IDName + ":" + SetRect(AreaList[I]->AreaRect));
}

void TspSkinData::ReadObjects(TCustomIniFile* IniFile) {
    const int Count = ListCount(IniFile, "SKINOBJECTS", "count", "");
    for (int I = 0; I < Count; ++I) {
        std::string Name, Type;
        GetObjectTypeName(IniFile->ReadString("SKINOBJECTS", IntToStr(I), ""), Name, Type);
        // An entry for which no object is created is passed over, and later objects move up: if
        // entry 1 is skipped, entry 2 lands at index 1. An index in ObjectList can therefore be
        // lower than the number in the file.
        if (auto Object = CreateSkinObject(Type, Name)) {
            Object->LoadFromFile(IniFile);
            ObjectList.push_back(std::move(Object));
        }
    }
}

void TspSkinData::WriteObjects(TCustomIniFile* IniFile) {
    IniFile->EraseSection("SKINOBJECTS");
    IniFile->WriteInteger("SKINOBJECTS", "count", static_cast<int>(ObjectList.size()));
    for (std::size_t I = 0; I < ObjectList.size(); ++I) {
        // The entry has the form name, colon, type word, which GetObjectTypeName splits again on
        // loading.
        IniFile->WriteString("SKINOBJECTS", IntToStr(static_cast<int>(I)),
                             ObjectList[I]->IDName + ":" + ObjectTypeWord(*ObjectList[I]));
        ObjectList[I]->SaveToFile(IniFile);
    }
}

void TspSkinData::ReadCtrls(TCustomIniFile* IniFile) {
    const int Count = ListCount(IniFile, "SKINCONTROLS", "count", "");
    for (int I = 0; I < Count; ++I) {
        std::string Name, Type;
        GetObjectTypeName(IniFile->ReadString("SKINCONTROLS", IntToStr(I), ""), Name, Type);
        // As with objects, an entry without a matching record is skipped. The list entry gives
        // only name and type; the values come from the section that bears the control's name.
        if (auto Control = CreateSkinControl(Type, Name)) {
            Control->LoadFromFile(IniFile);
            CtrlList.push_back(std::move(Control));
        }
    }
}

void TspSkinData::WriteCtrls(TCustomIniFile* IniFile) {
    IniFile->EraseSection("SKINCONTROLS");
    IniFile->WriteInteger("SKINCONTROLS", "count", static_cast<int>(CtrlList.size()));
    for (std::size_t I = 0; I < CtrlList.size(); ++I) {
        IniFile->WriteString("SKINCONTROLS", IntToStr(static_cast<int>(I)),
                             CtrlList[I]->IDName + ":" + ControlTypeWord(*CtrlList[I]));
        // The section is named by IDName, so two controls with one name would write to the same
        // section and the later one would replace the earlier. Names have to be unique for a skin
        // to survive saving.
        CtrlList[I]->SaveToFile(IniFile);
    }
}

void TspSkinData::GetObjectTypeName(const std::string& S, std::string& AName, std::string& AType) {
    // Splits at the first colon and trims nothing: "ok:button" gives "ok" and "button", while
    // "a:b:c" gives "a" and "b:c". Without a colon both results are empty, whatever the text was.
    const std::size_t Colon = S.find(':');
    if (Colon == std::string::npos) {
        AName.clear();
        AType.clear();
        return;
    }
    AName = S.substr(0, Colon);
    AType = S.substr(Colon + 1);
}

void TspSkinData::GetAreaNameRect(const std::string& S, std::string& AName, TRect& R) {
    const std::size_t Colon = S.find(':');
    if (Colon == std::string::npos) {
        AName.clear();
        return;
    }
    AName = S.substr(0, Colon);
    R = GetRect(S.substr(Colon + 1));
}

// ---- saving ---------------------------------------------------------------------------------------

void TspSkinData::SaveToFile(const std::string& FileName) {
    TMemIniFile Ini(FileName);
    SaveToCustomIniFile(&Ini);
    // The changes exist only in memory until this call writes them to the file.
    Ini.UpdateFile();
}

void TspSkinData::SaveToCustomIniFile(TCustomIniFile* IniFile) {
    IniFile->EraseSection("VERSION");
    IniFile->WriteInteger("VERSION", "ver", kSkinFileVersion);
    IniFile->WriteString("VERSION", "skinname", SkinName);
    IniFile->WriteString("VERSION", "skinauthor", SkinAuthor);
    IniFile->WriteString("VERSION", "authoremail", AuthorEmail);
    IniFile->WriteString("VERSION", "authorurl", AuthorURL);
    IniFile->WriteString("VERSION", "skincomments", SkinComments);

    // Erased once, before two writers fill the same section: the loop adds the main pictures and
    // WriteActivePictures adds the list. Erasing later would lose the first group.
    IniFile->EraseSection("PICTURES");
    for (const auto& P : kMainPictures)
        IniFile->WriteString("PICTURES", P.Key, this->*P.Name);
    WriteActivePictures(IniFile);

    // WriteCursors does not clear its section itself, unlike the writers of areas, objects and
    // controls, so that happens here.
    IniFile->EraseSection("CURSORS");
    WriteCursors(IniFile);

    WriteFormInfo(IniFile);
    PopupWindow->SaveToFile(IniFile);
    HintWindow->SaveToFile(IniFile);
    WriteAreas(IniFile);
    SkinColors->SaveToFile(IniFile);
    WriteObjects(IniFile);
    WriteCtrls(IniFile);
}

void TspSkinData::StoreToDisk(const std::string& Folder) {
    // Names are appended directly, so Folder has to end with a path separator.
    SaveToFile(Folder + kStoredIniName);
    for (const auto& P : kMainPictures) {
        TBitmap* B = (this->*P.Picture).get();
        // A picture that is not there gets no file, which agrees with its empty name on the next
        // load.
        if (!IsPictureEmpty(B)) SaveSkinPicture(B, Folder + this->*P.Name);
    }
    // Bounded by both lists, so the loop ends with the shorter one.
    for (int I = 0; I < ActivePictureNames.Count() && I < static_cast<int>(ActivePictures.size()); ++I)
        SaveSkinPicture(ActivePictures[I].get(), Folder + ActivePictureNames.Get(I));
}

// ---- look-ups and editing -------------------------------------------------------------------------

namespace {
// Compares names exactly, including case, and returns the first match, so a later item with the
// same name is not found by name. The result is -1 if there is none.
template <class List> int IndexByName(const List& Items, const std::string& Name) {
    for (std::size_t I = 0; I < Items.size(); ++I)
        if (Items[I]->IDName == Name) return static_cast<int>(I);
    return -1;
}
} // namespace

int TspSkinData::GetControlIndex(const std::string& AIDName) const {
    return IndexByName(CtrlList, AIDName);
}
int TspSkinData::GetIndex(const std::string& AIDName) const {
    return IndexByName(ObjectList, AIDName);
}
int TspSkinData::GetAreaIndex(const std::string& AIDName) const {
    return IndexByName(AreaList, AIDName);
}

void TspSkinData::AddBitMap(const std::string& FileName) {
    // The picture is loaded before either list changes, so a file that cannot be read leaves names
    // and pictures in step. Only the bare file name is kept, since a skin looks for its pictures
    // in its own folder.
    auto B = NewSkinPicture();
    LoadSkinPicture(B.get(), FileName);
    ActivePictureNames.Add(ExtractFileName(FileName));
    ActivePictures.push_back(std::move(B));
}

void TspSkinData::DeleteBitMap(int Index) {
    // Checked before either list is touched, so a wrong index cannot remove a name and leave its
    // picture.
    if (Index < 0 || Index >= static_cast<int>(ActivePictures.size()))
        throw EListError(ErrorText::kListIndexError, {Index});
    ActivePictureNames.Delete(Index);
    // Later pictures move down by one: after deleting 2, the former picture 3 is number 2. The
    // picture indexes stored in records are not adjusted here, so the caller has to see to them.
    ActivePictures.erase(ActivePictures.begin() + Index);
}

void TspSkinData::AddSkinArea(const std::string& AIDName, const TRect& R) {
    // Duplicate names are accepted; GetAreaIndex then finds the one that was added first.
    AreaList.push_back(std::make_unique<TspDataSkinArea>(AIDName, R));
}
