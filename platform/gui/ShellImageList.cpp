/*
 * Turns a path or a bare name into an index that is valid in both the small and the large icon
 * list. The path gives a MIME type; the single ShellIcons object looks that up first by type, then
 * by the pair of picture files the theme names for it, and reads pictures only when both are new.
 * What it reads is scaled to each list's size, packed as an icon in memory and appended to both
 * lists in the same step, which keeps their indexes equal.
 */
#include "platform/gui/ShellImageList.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/ImgList.h"
#include "platform/sys/IconTheme.h"
#include "platform/sys/MimeTypes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace win {

namespace {

constexpr int kAlphaShift = 24;
constexpr gdi::Pixel kByte = 0xFF;

// Picture scaled to Size x Size: each pixel the mean of the source area it covers, weighted by
// alpha, so that the colour of transparent pixels does not bleed into the edges.
std::unique_ptr<gdi::Surface> Scaled(const gdi::Surface& Picture, int Size) {
    auto out = std::make_unique<gdi::Surface>(Size, Size, 32);
    const double sx = double(Picture.Width()) / Size, sy = double(Picture.Height()) / Size;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // The source area of this pixel, in fractions of source pixels. From 48 to 32 the
            // factor is 1.5, so x = 1 covers 1.5 to 3: source column 1 counts half and column 2
            // whole.
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double area = 0, alpha = 0, sum[3] = {};
            for (int py = int(y0); py < std::min(Picture.Height(), int(std::ceil(y1))); ++py)
                for (int px = int(x0); px < std::min(Picture.Width(), int(std::ceil(x1))); ++px) {
                    const double w = (std::min(x1, px + 1.0) - std::max(x0, double(px))) *
                                     (std::min(y1, py + 1.0) - std::max(y0, double(py)));
                    const gdi::Pixel p = Picture.GetPixel(px, py);
                    const double a = double(p >> kAlphaShift) * w;
                    area += w;
                    alpha += a;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += double((p >> (8 * c)) & kByte) * a;
                }
            // Nothing opaque lies under this pixel: it stays clear, and the divisions below never
            // see a zero.
            if (area <= 0 || alpha <= 0) continue;
            // Alpha is averaged over the area but colour over the alpha. Half opaque red and half
            // clear gives alpha 128 with red still at 255, not a darkened red.
            gdi::Pixel p = gdi::Pixel(std::lround(alpha / area)) << kAlphaShift;
            for (int c = 0; c < 3; ++c)
                p |= gdi::Pixel(std::clamp(std::lround(sum[c] / alpha), 0L, long(kByte))) << (8 * c);
            out->SetPixel(x, y, p);
        }
    return out;
}

// The PNG picture at Path, or null when it cannot be read.
std::unique_ptr<gdi::Surface> ReadPicture(const std::string& Path) {
    if (Path.empty()) return nullptr;
    try {
        TFileStream stream(Path, fmOpenRead);
        return gdi::ReadPng(stream);
    } catch (const Exception&) {
        // An unreadable file counts as no picture, so the caller can fall back on the other size.
        return nullptr;
    }
}

// Appends Picture (null: a clear picture) to List at the list's size, with its transparency: image
// lists take pictures with an alpha channel as icons.
void AddPicture(TCustomImageList& List, const gdi::Surface* Picture) {
    gdi::IconFile file;
    gdi::IconImage image;
    image.Image = Picture ? Scaled(*Picture, List.Width())
                          : std::make_unique<gdi::Surface>(List.Width(), List.Height(), 32);
    image.BitCount = 32;
    file.Images.push_back(std::move(image));
    TMemoryStream stream;
    gdi::WriteIcon(stream, file);
    // Writing left the position at the end; the icon is read from the start.
    stream.SetPosition(0);
    TIcon icon;
    icon.LoadFromStream(&stream);
    List.AddIcon(&icon);
}

class ShellIcons {
public:
    // Asking for the unknown type before anything else is what gives it index 0.
    ShellIcons() { IndexOfType(sys::kUnknownMimeType); }

    TImageList Small{nullptr, kSmallShellIconSize, kSmallShellIconSize};
    TImageList Large{nullptr, kLargeShellIconSize, kLargeShellIconSize};

    int IndexOfType(const std::string& MimeType) {
        auto known = FByType.find(MimeType);
        if (known != FByType.end()) return known->second;
        const std::vector<std::string> names = sys::MimeTypeIconNames(MimeType);
        sys::IconTheme& theme = sys::DesktopIconTheme();
        const std::pair<std::string, std::string> files{theme.Find(names, kSmallShellIconSize),
                                                        theme.Find(names, kLargeShellIconSize)};
        int index = 0;
        // Types that resolve to the same two files share one index instead of adding the picture
        // again.
        auto same = FByFiles.find(files);
        if (same != FByFiles.end()) {
            // The test for an empty list lets the first type in even when the theme has no files
            // for it; a clear picture then holds index 0. Later types without files keep that
            // index.
            index = same->second;
        } else if (!files.first.empty() || !files.second.empty() || Small.Count() == 0) {
            // A size the theme has no picture for takes the other size's, scaled.
            auto small = ReadPicture(files.first), large = ReadPicture(files.second);
            index = Small.Count();
            AddPicture(Small, small ? small.get() : large.get());
            AddPicture(Large, large ? large.get() : small.get());
            FByFiles[files] = index;
        }
        FByType[MimeType] = index;
        return index;
    }

private:
    std::map<std::string, int> FByType;
    std::map<std::pair<std::string, std::string>, int> FByFiles;
};

ShellIcons& Icons() {
    static ShellIcons icons;
    return icons;
}

} // namespace

HIMAGELIST ShellImageList(bool Small) {
    // The handle is the address of a list inside the static object, so callers must not free it.
    return Small ? &Icons().Small : &Icons().Large;
}

int ShellIconIndex(const std::string& Path, bool NameOnly, bool Folder) {
    std::string type;
    if (NameOnly)
        type = Folder ? sys::kFolderMimeType : sys::MimeTypeOfName(Path);
    else
        type = sys::MimeTypeOfFile(Path);
    return type.empty() ? -1 : Icons().IndexOfType(type);
}

} // namespace win
