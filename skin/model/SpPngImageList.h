#pragma once
// PNG pictures with alpha in three forms: an image list whose images are PNG pictures of one nominal
// size (every control that draws from an image list gets per-pixel alpha, or a half-transparent copy
// when it draws disabled), a storage of PNG pictures of any size, and a control showing one picture
// of either, optionally centred and with a mirrored reflection.

#include "platform/core/Object.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImgList.h"

#include <memory>
#include <string>

class TspBitmap;
class TspPngImageList;

// The opacity a disabled picture is drawn with.
constexpr int kDisabledPngLevel = 127;

// A copy of Picture whose alpha is scaled to Level + 1 of 256 (pixels of its single transparent colour
// stay invisible); grey and palette pictures become RGB pictures with alpha Level everywhere.
std::unique_ptr<TspPngImage> MakeHalfTransparentPng(TspPngImage* Picture, int Level);
// The drawing rule of the list and the storage: enabled pictures draw themselves, disabled ones
// through a half-transparent copy. The stored picture is never changed.
void DrawPngImage(TspPngImage* Picture, TCanvas* Canvas, const TRect& R, bool Enabled);

// One picture of a TspPngImageList; creating one adds a placeholder to the list, destroying one
// removes it.
class TspPngImageItem : public TCollectionItem {
public:
    explicit TspPngImageItem(TCollection* Collection);
    ~TspPngImageItem() override;
    void Assign(TPersistent* Source) override;
    std::string DisplayName() const override;

    TspPngImage* PngImage() const { return FPngImage.get(); }
    // Copies Value into the owned picture.
    void SetPngImage(TspPngImage* Value);
    std::string Name;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    TspPngImageList* List() const;
    std::unique_ptr<TspPngImage> FPngImage;
};

class TspPngImageItems : public TOwnedCollection {
public:
    explicit TspPngImageItems(TspPngImageList* AOwner);
    TspPngImageItem* Items(int Index) const {
        return static_cast<TspPngImageItem*>(TCollection::Items(Index));
    }
    void SetItems(int Index, TspPngImageItem* Value) { TCollection::SetItem(Index, Value); }
    TspPngImageList* List() const { return FList; }

private:
    TspPngImageList* FList;
};

class TspPngImageList : public TCustomImageList {
public:
    explicit TspPngImageList(TComponent* AOwner);
    ~TspPngImageList() override;

    TspPngImageItems* PngImages() const { return FPngImages.get(); }
    void SetPngImages(TspPngImageItems* Value);
    int PngWidth() const { return Width(); }
    int PngHeight() const { return Height(); }
    // A new size clears the platform images, and the pictures too unless the list is being loaded.
    void SetPngWidth(int Value);
    void SetPngHeight(int Value);

    // One monochrome placeholder at Index; the platform's image count follows the pictures.
    void InsertBitMap(int Index);
    // Removes the placeholder at Index (EInvalidOperation when Index is not below the count).
    void DeleteBitMap(int Index);

    // After loading, one placeholder per picture at the final size (a size set while loading cleared
    // them).
    void Loaded() override;

protected:
    void DoDraw(int Index, TCanvas* Canvas, int X, int Y, win::UINT Style, bool Enabled = true) override;

private:
    void SetPngSize(int AWidth, int AHeight);
    std::unique_ptr<TspPngImageItems> FPngImages;
};

class TspPngStorageImageItem : public TCollectionItem {
public:
    explicit TspPngStorageImageItem(TCollection* Collection);
    ~TspPngStorageImageItem() override;
    void Assign(TPersistent* Source) override;
    std::string DisplayName() const override;

    TspPngImage* PngImage() const { return FPngImage.get(); }
    void SetPngImage(TspPngImage* Value);
    int PngWidth() const { return FPngImage->Width(); }
    int PngHeight() const { return FPngImage->Height(); }
    std::string Name;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    std::unique_ptr<TspPngImage> FPngImage;
};

class TspPngStorageImageItems : public TOwnedCollection {
public:
    explicit TspPngStorageImageItems(TPersistent* AOwner);
    TspPngStorageImageItem* Items(int Index) const {
        return static_cast<TspPngStorageImageItem*>(TCollection::Items(Index));
    }
};

class TspPngImageStorage : public TComponent {
public:
    explicit TspPngImageStorage(TComponent* AOwner);
    ~TspPngImageStorage() override;
    TspPngStorageImageItems* PngImages() const { return FPngImages.get(); }
    void SetPngImages(TspPngStorageImageItems* Value);
    // Picture Index at its own size with its top-left corner at (X, Y).
    void Draw(int Index, TCanvas* Canvas, int X, int Y, bool Enabled);

private:
    std::unique_ptr<TspPngStorageImageItems> FPngImages;
};

class TspPngImageView : public TGraphicControl {
public:
    explicit TspPngImageView(TComponent* AOwner);
    ~TspPngImageView() override;
    void Dispatch(TMessage& Message) override;

    TspPngImageList* PngImageList() const { return FPngImageList; }
    void SetPngImageList(TspPngImageList* Value);
    TspPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
    void SetPngImageStorage(TspPngImageStorage* Value);
    int ImageIndex() const { return FImageIndex; }
    // Values below -1 are ignored.
    void SetImageIndex(int Value);
    void SetAutoSize(bool Value) override;
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool ReflectionEffect() const { return FReflectionEffect; }
    void SetReflectionEffect(bool Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    // Makes the control opaque while on (it then paints its parent's background itself).
    void SetDoubleBuffered(bool Value);
    // The faded mirror image below the picture, while one is shown with ReflectionEffect.
    TspBitmap* ReflectionBitmap() const { return FReflectionBitmap.get(); }

    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;

private:
    // The picture at ImageIndex in the storage, when it holds one there.
    TspPngImage* StoragePicture() const;
    // The list, when it can draw ImageIndex.
    bool ListHasPicture() const;
    void CreateReflection();
    void AdjustBounds();
    void Draw(TCanvas* Canvas);

    TspPngImageList* FPngImageList = nullptr;
    TspPngImageStorage* FPngImageStorage = nullptr;
    int FImageIndex = -1;
    bool FCenter = false;
    bool FReflectionEffect = false;
    bool FDoubleBuffered = false;
    std::unique_ptr<TspBitmap> FReflectionBitmap;
};
