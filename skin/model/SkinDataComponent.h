#pragma once
// TspSkinData: one loaded skin. It holds the frame pictures, the pictures descriptions point into,
// the skin cursors, the form description (FORMINFO), the named areas, the frame object and control
// descriptions, the popup and hint window looks and the skin colours; it reads a skin from a skin
// folder or a compressed skin, writes it back, answers look-ups by name, and tells every form when
// its skin changes.

#include "skin/model/SkinControlData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinObjectData.h"

#include "platform/core/Object.h"
#include "platform/core/Strings.h"

#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TCustomIniFile;
class TspCompressedStoredSkin;
class TspCompressedSkinList;
class TspResourceStrData;

class TspSkinData : public TComponent {
public:
    explicit TspSkinData(TComponent* AOwner);
    ~TspSkinData() override;

    // ---- published properties -------------------------------------------------------------------
    bool SkinnableForm() const { return FSkinnableForm; }
    void SetSkinnableForm(bool Value);
    bool EnableSkinEffects = true;
    bool ShowButtonGlowFrames = true;
    bool ShowCaptionButtonGlowFrames = true;
    TspCompressedStoredSkin* CompressedStoredSkin() const { return FCompressedStoredSkin; }
    void SetCompressedStoredSkin(TspCompressedStoredSkin* Value);
    TspResourceStrData* ResourceStrData() const { return FResourceStrData; }
    void SetResourceStrData(TspResourceStrData* Value);
    TspCompressedSkinList* SkinList() const { return FSkinList; }
    void SetSkinList(TspCompressedSkinList* Value);
    int SkinIndex() const { return FSkinIndex; }
    void SetSkinIndex(int Value);

    // ---- loading, saving, clearing --------------------------------------------------------------
    // Loads a skin folder through its INI file. A file without one of the five required sections is
    // ignored. A load that fails part way (a missing or bad picture, a malformed rectangle) leaves
    // the skin cleared, tells the forms as ClearSkin does, and raises the error.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);
    void SaveToCustomIniFile(TCustomIniFile* IniFile);
    // Writes "skin.ini" and the pictures under their recorded names into Folder (ending in a
    // separator); pictures with JPEG names are written as JPEG files, the others as BMP files.
    void StoreToDisk(const std::string& Folder);
    void LoadFromCompressedFile(const std::string& FileName);
    void SaveToCompressedFile(const std::string& FileName);
    // Loads the stored block; nothing happens when it holds no data.
    void LoadCompressedStoredSkin(TspCompressedStoredSkin* AStoredSkin);
    // ClearAll, then the three change messages.
    void ClearSkin();
    void ClearAll();
    void ClearObjects();

    // ---- look-ups and editing (exact, case-sensitive names; first match; -1 when none) -----------
    int GetControlIndex(const std::string& AIDName) const;
    int GetIndex(const std::string& AIDName) const;
    int GetAreaIndex(const std::string& AIDName) const;
    void AddBitMap(const std::string& FileName);
    void DeleteBitMap(int Index);
    void AddSkinArea(const std::string& AIDName, const TRect& R);
    void SendSkinDataMessage(unsigned Msg);

    // ---- sections -------------------------------------------------------------------------------
    void ReadFormInfo(TCustomIniFile* IniFile);
    void WriteFormInfo(TCustomIniFile* IniFile);
    void ReadAreas(TCustomIniFile* IniFile);
    void WriteAreas(TCustomIniFile* IniFile);
    void ReadObjects(TCustomIniFile* IniFile);
    void WriteObjects(TCustomIniFile* IniFile);
    void ReadCtrls(TCustomIniFile* IniFile);
    void WriteCtrls(TCustomIniFile* IniFile);
    // Loads the pictures ActivePictureNames lists, from the skin folder Path.
    void LoadActivePictures(const std::string& Path);
    void WriteActivePictures(TCustomIniFile* IniFile);
    void ReadCursors(TCustomIniFile* IniFile, const std::string& Path);
    void WriteCursors(TCustomIniFile* IniFile);
    static void GetObjectTypeName(const std::string& S, std::string& AName, std::string& AType);
    static void GetAreaNameRect(const std::string& S, std::string& AName, TRect& R);
    static const TspFieldLayer<TspSkinData>& FormInfoFields();
    // Whether VERSION, PICTURES, FORMINFO, SKINOBJECTS and SKINCONTROLS each hold a key.
    static bool HasRequiredSections(TCustomIniFile* IniFile);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // ---- public state ---------------------------------------------------------------------------
    bool Empty = true;
    bool ChangeSkinDataProcess = false;

    std::string SkinName;
    std::string SkinAuthor;
    std::string AuthorEmail;
    std::string AuthorURL;
    std::string SkinComments;

    std::unique_ptr<TBitmap> Picture;
    std::unique_ptr<TBitmap> InActivePicture;
    std::unique_ptr<TBitmap> MaskPicture;
    std::unique_ptr<TBitmap> RollUpPicture;
    std::unique_ptr<TBitmap> RollUpMaskPicture;
    std::string PictureName;
    std::string InActivePictureName;
    std::string MaskPictureName;
    std::string RollUpPictureName;
    std::string RollUpMaskPictureName;

    std::vector<std::unique_ptr<TBitmap>> ActivePictures;
    TStringList ActivePictureNames;
    TStringList CursorFileNames;
    int StartCursorIndex = 1;

    // FORMINFO
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    TRect ClientRect{};
    int BGPictureIndex = -1;
    int MDIBGPictureIndex = -1;
    TRect MaskRectArea{};
    bool LeftStretch = false;
    bool RightStretch = false;
    bool TopStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
    bool MDIBGStretchEffect = false;
    TspStretchType MDIBGStretchType = spstFull;
    TRect ButtonsRect{};
    TRect CaptionRect{};
    int ButtonsOffset = 0;
    bool ButtonsInLeft = false;
    TPoint HitTestLTPoint{};
    TPoint HitTestRTPoint{};
    TPoint HitTestLBPoint{};
    TPoint HitTestRBPoint{};
    TPoint RollUpLeftPoint{};
    TPoint RollUpRightPoint{};
    TRect MainMenuRect{};
    TRect IconRect{};
    bool MainMenuPopupUp = false;
    int BorderWidth = 0;
    int FormMinWidth = 0;
    bool MDITabsTransparent = false;
    bool MainMenuBarTransparent = false;
    int CursorIndex = -1;
    bool AutoRenderingInActiveImage = false;
    TspInActiveEffect InActiveEffect = ieBrightness;
    TRect SizeGripArea{};
    std::string StatusBarName;

    std::unique_ptr<TspDataSkinPopupWindow> PopupWindow;
    std::unique_ptr<TspDataSkinHintWindow> HintWindow;
    std::unique_ptr<TspSkinColors> SkinColors;
    std::vector<std::unique_ptr<TspDataSkinArea>> AreaList;
    std::vector<std::unique_ptr<TspDataSkinObject>> ObjectList;
    std::vector<std::unique_ptr<TspDataSkinControl>> CtrlList;

private:
    enum class TSource { Folder, Compressed };
    // Marks the skin as changing and sends the first change message.
    void BeginChange();
    // The load failed: the skin is left cleared and the forms hear the rest of the change.
    void AbandonChange();
    // The new skin is in place: the rest of the change.
    void EndChange();
    // Moves everything a load reads from Source into this skin.
    void TakeSkin(TspSkinData& Source, TSource Kind);
    void InstallCursors();
    // Reads the sections a folder skin and a compressed skin share, after PICTURES.
    void ReadDescriptions(TCustomIniFile* IniFile);
    void ReadVersionAndPictureNames(TCustomIniFile* IniFile);
    void LoadFolderSkin(TCustomIniFile* IniFile, const std::string& Folder);
    // False when the payload's version is one this reader does not know.
    bool LoadPayload(TspCompressedStoredSkin* AStoredSkin);
    void LoadStoredSkinOfList();

    bool FSkinnableForm = true;
    TspCompressedStoredSkin* FCompressedStoredSkin = nullptr;
    TspResourceStrData* FResourceStrData = nullptr;
    TspCompressedSkinList* FSkinList = nullptr;
    int FSkinIndex = 0;
    std::string FCursorFolder; // the folder the cursor file names are relative to
};
