/*
 * Packs a skin into one zlib block and moves that block between memory, files and streams. A block
 * is built from a loaded skin or from a skin folder, and both ways write the payload in the same
 * order, so one reader can serve both. Saving puts a version and a byte count before the data;
 * both loading methods clear the block first and leave the checking of that header to ReadBlock.
 * List items own one block each and copy it through the same save and load steps.
 */
#include "skin/model/CompressedSkin.h"

#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinPictures.h"
#include "skin/model/ZlibCompress.h"

namespace {

// The order is part of the format. It must match the five WritePicture calls in LoadFromSkinData,
// because the payload stores no picture names.
const char* const kMainPictureKeys[] = {"picture", "inactivepicture", "mask", "rolluppicture", "rollupmask"};
const char* const kLineBreak = "\r\n";
constexpr unsigned char kPictureFlagEmpty = 1;
constexpr unsigned char kPictureFlagPresent = 0;

// An empty picture costs one byte. A skin without pictures thus takes 4 bytes of version, 5 flags
// and 4 bytes of count, 13 in all, before its INI text.
void WritePicture(TStream* S, TBitmap* B) {
    if (IsPictureEmpty(B)) {
        S->WriteBuffer(&kPictureFlagEmpty, 1);
        return;
    }
    S->WriteBuffer(&kPictureFlagPresent, 1);
    WriteBitmapImage(B, S);
}

// No length or end mark is written, so the text must stay last in the payload, where it runs to
// the end.
void WriteText(TStream* S, const std::string& Text) {
    if (!Text.empty()) S->WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
}

std::string JoinLines(TStrings* Lines) {
    std::string Text;
    for (int I = 0; I < Lines->Count(); ++I)
        Text += Lines->Get(I) + kLineBreak;
    return Text;
}

} // namespace

// ---- TspCompressedStoredSkin ----------------------------------------------------------------------

TspCompressedStoredSkin::TspCompressedStoredSkin(TComponent* AOwner)
    : TComponent(AOwner), FCompressedStream(std::make_unique<TMemoryStream>()) {}

TspCompressedStoredSkin::~TspCompressedStoredSkin() = default;

bool TspCompressedStoredSkin::GetEmpty() const {
    return FCompressedStream->Size() == 0;
}

// Outside the designer, and while a form is being loaded, only the name is stored and no file is
// opened. In the designer the name changes before the load, so it stays changed if the load raises
// an error.
void TspCompressedStoredSkin::SetFileName(const std::string& Value) {
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) {
        FFileName = ExtractFileName(Value);
        LoadFromIniFile(Value);
    } else
        FFileName = Value;
}

void TspCompressedStoredSkin::SetCompressedFileName(const std::string& Value) {
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) {
        FCompressedFileName = ExtractFileName(Value);
        LoadFromCompressFile(Value);
    } else
        FCompressedFileName = Value;
}

void TspCompressedStoredSkin::LoadFromSkinData(TspSkinData* ASkinData) {
    TMemoryStream Payload;
    WriteInt32(&Payload, kCompressedSkinVersion);
    WritePicture(&Payload, ASkinData->Picture.get());
    WritePicture(&Payload, ASkinData->InActivePicture.get());
    WritePicture(&Payload, ASkinData->MaskPicture.get());
    WritePicture(&Payload, ASkinData->RollUpPicture.get());
    WritePicture(&Payload, ASkinData->RollUpMaskPicture.get());
    WriteInt32(&Payload, static_cast<std::int32_t>(ASkinData->ActivePictures.size()));
    for (const auto& B : ASkinData->ActivePictures)
        WriteBitmapImage(B.get(), &Payload);
    TMemIniFile Ini("");
    ASkinData->SaveToCustomIniFile(&Ini);
    TStringList Lines;
    Ini.GetStrings(&Lines);
    WriteText(&Payload, JoinLines(&Lines));

    // The old block is dropped only now, after the whole payload has been collected, so an error
    // while the skin is being read leaves it in place.
    FCompressedStream->Clear();
    CompressStream(&Payload, FCompressedStream.get());
}

void TspCompressedStoredSkin::LoadFromIniFile(const std::string& AFileName) {
    TStringList Lines;
    Lines.LoadFromFile(AFileName);
    TMemIniFile Ini(AFileName);
    if (!TspSkinData::HasRequiredSections(&Ini)) return;
    const std::string Folder = ExtractFilePath(AFileName);

    // The block is built aside and replaces the present one only when every picture was read.
    TMemoryStream Payload;
    WriteInt32(&Payload, kCompressedSkinVersion);
    for (const char* Key : kMainPictureKeys) {
        const std::string Name = Ini.ReadString("PICTURES", Key, "");
        auto B = NewSkinPicture();
        if (!Name.empty()) LoadSkinPicture(B.get(), Folder + Name);
        WritePicture(&Payload, B.get());
    }
    TStringList Names;
    ReadStrings1(&Ini, "PICTURES", "activepictures", &Names);
    WriteInt32(&Payload, Names.Count());
    for (int I = 0; I < Names.Count(); ++I) {
        auto B = NewSkinPicture();
        LoadSkinPicture(B.get(), Folder + Names.Get(I));
        WriteBitmapImage(B.get(), &Payload);
    }
    // The lines go in as read from the file, not as Ini would list them, so their order and any
    // comments are kept.
    WriteText(&Payload, JoinLines(&Lines));

    auto Compressed = std::make_unique<TMemoryStream>();
    CompressStream(&Payload, Compressed.get());
    // The swap frees the former stream, so a pointer obtained earlier from CompressedData is no
    // longer valid.
    FCompressedStream = std::move(Compressed);
}

void TspCompressedStoredSkin::SaveToCompressFile(const std::string& AFileName) {
    if (GetEmpty()) return;
    TFileStream F(AFileName, fmCreate);
    SaveToCompressStream(&F);
}

void TspCompressedStoredSkin::SaveToCompressStream(TStream* Stream) {
    // An empty block still writes its 8-byte header, with length 0, and this reads back as an
    // empty block.
    WriteInt32(Stream, kCompressedSkinVersion);
    WriteInt32(Stream, static_cast<std::int32_t>(FCompressedStream->Size()));
    if (FCompressedStream->Size() > 0)
        Stream->WriteBuffer(FCompressedStream->Memory(), FCompressedStream->Size());
}

void TspCompressedStoredSkin::ReadBlock(TStream* Stream) {
    FCompressedStream->Clear();
    const std::int32_t Version = ReadInt32(Stream);
    if (Version > kCompressedSkinMaxVersion) return;
    // With 100 bytes left after the header, a length of 100 is accepted and 101 is refused.
    const std::int32_t Length = ReadInt32(Stream);
    // A length the rest of the stream cannot hold means a damaged file: nothing of it is kept.
    if (Length < 0 || Length > Stream->Size() - Stream->Position()) return;
    if (Length > 0) FCompressedStream->CopyFrom(Stream, Length);
    FCompressedStream->SetPosition(0);
}

void TspCompressedStoredSkin::LoadFromCompressFile(const std::string& AFileName) {
    // Clearing comes before the file is opened, so a failed open leaves an empty block, not the
    // old one.
    FCompressedStream->Clear();
    TFileStream F(AFileName, fmOpenRead);
    if (F.Size() < 8) return;
    ReadBlock(&F);
}

void TspCompressedStoredSkin::LoadFromCompressStream(TStream* Stream) {
    FCompressedStream->Clear();
    // Reading starts at the front whatever the position was. Assign depends on this, since writing
    // has left its stream at the end.
    Stream->SetPosition(0);
    if (Stream->Size() < 8) return;
    ReadBlock(Stream);
}

void TspCompressedStoredSkin::DeCompressToStream(TMemoryStream* S) {
    // The target comes first here, unlike CompressStream, which takes its source first.
    DeCompressStream(S, FCompressedStream.get());
}

// ---- skin lists -----------------------------------------------------------------------------------

TspSkinListItem::TspSkinListItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FSkin(std::make_unique<TspCompressedStoredSkin>(nullptr)) {
    Name = Format("spSkin%d", {Index()});
}

TspSkinListItem::~TspSkinListItem() = default;

// An item has no component state of its own, so it asks the list that owns its collection; without
// one the answer is false.
bool TspSkinListItem::Designing() const {
    auto* Items = dynamic_cast<TspSkinListItems*>(Collection());
    TspCompressedSkinList* List = Items ? Items->SkinList() : nullptr;
    return List && List->ComponentState().Contains(csDesigning) &&
           !List->ComponentState().Contains(csLoading);
}

void TspSkinListItem::SetFileName(const std::string& Value) {
    if (Designing()) {
        // Loading comes before the name is stored, so an error leaves the old name standing.
        FSkin->LoadFromIniFile(Value);
        FFileName = ExtractFileName(Value);
    } else
        FFileName = Value;
}

void TspSkinListItem::SetCompressedFileName(const std::string& Value) {
    if (Designing()) {
        FSkin->LoadFromCompressFile(Value);
        FCompressedFileName = ExtractFileName(Value);
    } else
        FCompressedFileName = Value;
}

void TspSkinListItem::Assign(TPersistent* Source) {
    auto* Item = dynamic_cast<TspSkinListItem*>(Source);
    if (!Item) {
        TCollectionItem::Assign(Source);
        return;
    }
    Description = Item->Description;
    Name = Item->Name;
    FFileName = Item->FFileName;
    FCompressedFileName = Item->FCompressedFileName;
    // The block is copied through a temporary stream, so that each item keeps its own data and
    // neither changes with the other.
    TMemoryStream Block;
    Item->FSkin->SaveToCompressStream(&Block);
    FSkin->LoadFromCompressStream(&Block);
}

TspSkinListItems::TspSkinListItems(TspCompressedSkinList* ASkinList)
    : TCollection(TCollection::ItemClass<TspSkinListItem>()), FSkinList(ASkinList) {}

TPersistent* TspSkinListItems::GetOwner() {
    return FSkinList;
}

TspCompressedSkinList::TspCompressedSkinList(TComponent* AOwner)
    : TComponent(AOwner), FSkins(std::make_unique<TspSkinListItems>(this)) {}

TspCompressedSkinList::~TspCompressedSkinList() = default;

void TspCompressedSkinList::SetSkins(TspSkinListItems* Value) {
    FSkins->Assign(Value);
}
