#pragma once
// A skin as one compressed block: its pictures as BMP images and its INI text, deflated with zlib.
// TspCompressedStoredSkin holds one block, builds it from a skin folder or a loaded skin, keeps it in
// a compressed skin file and hands it to TspSkinData; TspCompressedSkinList holds several.
//
// Compressed skin file (little-endian): version (int32, written 2, read when 3 or less), the length
// L of the compressed data (int32), then L bytes of zlib data. The inflated payload: its version
// (int32), the main pictures the version carries (each a flag byte, non-zero for no picture, else 0
// and a BMP file image), the active picture count (int32) and as many BMP images, then the INI text.

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class TMemoryStream;
class TStream;
class TspSkinData;

// Version of the header and of the payload written; readers take versions up to 3.
constexpr std::int32_t kCompressedSkinVersion = 2;
constexpr std::int32_t kCompressedSkinMaxVersion = 3;

class TspCompressedStoredSkin : public TComponent {
public:
    explicit TspCompressedStoredSkin(TComponent* AOwner);
    ~TspCompressedStoredSkin() override;

    std::string Description;
    const std::string& FileName() const { return FFileName; }
    // While designed: stores the file-name part and builds the block from that skin INI file.
    void SetFileName(const std::string& Value);
    const std::string& CompressedFileName() const { return FCompressedFileName; }
    // While designed: stores the file-name part and reads that compressed skin file.
    void SetCompressedFileName(const std::string& Value);

    // The zlib data alone (the "CompressedData" byte property of a form description).
    TMemoryStream* CompressedData() const { return FCompressedStream.get(); }
    bool GetEmpty() const;
    bool Empty() const { return GetEmpty(); }

    // Builds the block from a loaded skin.
    void LoadFromSkinData(TspSkinData* ASkinData);
    // Builds the block from a skin folder's INI file and its pictures (JPEG pictures are decoded and
    // stored as BMP images). A file without the required sections leaves the block as it was, and so
    // does a picture that cannot be read (its error is raised).
    void LoadFromIniFile(const std::string& AFileName);
    // Writes header and data; nothing (not even a file) when the block is empty.
    void SaveToCompressFile(const std::string& AFileName);
    // Reads a compressed skin file. A header version above 3, or a length the file cannot hold,
    // leaves the block empty.
    void LoadFromCompressFile(const std::string& AFileName);
    void SaveToCompressStream(TStream* Stream);
    // As LoadFromCompressFile, from the start of Stream.
    void LoadFromCompressStream(TStream* Stream);
    void DeCompressToStream(TMemoryStream* S);

private:
    void ReadBlock(TStream* Stream);
    std::string FFileName;
    std::string FCompressedFileName;
    std::unique_ptr<TMemoryStream> FCompressedStream;
};

class TspCompressedSkinList;

class TspSkinListItem : public TCollectionItem {
public:
    explicit TspSkinListItem(TCollection* ACollection);
    ~TspSkinListItem() override;

    std::string Description;
    std::string Name;
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    const std::string& CompressedFileName() const { return FCompressedFileName; }
    void SetCompressedFileName(const std::string& Value);
    TspCompressedStoredSkin* StoredSkin() const { return FSkin.get(); }
    std::string DisplayName() const override { return Name; }
    void Assign(TPersistent* Source) override;

private:
    bool Designing() const;
    std::string FFileName;
    std::string FCompressedFileName;
    std::unique_ptr<TspCompressedStoredSkin> FSkin;
};

class TspSkinListItems : public TCollection {
public:
    explicit TspSkinListItems(TspCompressedSkinList* ASkinList);
    TspSkinListItem* Items(int Index) const {
        return static_cast<TspSkinListItem*>(TCollection::Items(Index));
    }
    TspSkinListItem* Add() { return static_cast<TspSkinListItem*>(TCollection::Add()); }
    TPersistent* GetOwner() override;
    TspCompressedSkinList* SkinList() const { return FSkinList; }

private:
    TspCompressedSkinList* FSkinList;
};

class TspCompressedSkinList : public TComponent {
public:
    explicit TspCompressedSkinList(TComponent* AOwner);
    ~TspCompressedSkinList() override;
    TspSkinListItems* Skins() const { return FSkins.get(); }
    // Copies the items of Value.
    void SetSkins(TspSkinListItems* Value);

private:
    std::unique_ptr<TspSkinListItems> FSkins;
};
