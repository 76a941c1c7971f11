#pragma once
// Freedesktop icon themes: an icon name looked up as a picture of a size in a theme, the themes it
// inherits and the "hicolor" theme every theme falls back on, then loose in the icon folders. Only
// PNG pictures are taken (the scalable SVG pictures would need a rasteriser): the themes carry PNG
// pictures of the sizes the shell's icons use.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sys {

class IconTheme {
public:
    // Theme: the folder name of the theme to look in first. Bases: the folders that hold themes (and
    // loose pictures), searched in order.
    IconTheme(std::string Theme, std::vector<std::string> Bases);
    ~IconTheme();

    // The PNG file of the first of Names that the theme has, else its parents (depth first), else
    // "hicolor", else the bases hold loose: from a folder of the theme for Size pixels where it has
    // one, else from the folder whose size is closest. "" when no name has a picture.
    std::string Find(const std::vector<std::string>& Names, int Size);

private:
    struct Theme;
    // The theme of that name, read once; null when no base holds it.
    const Theme* Load(const std::string& Name);
    std::string FindIn(const std::string& ThemeName, const std::vector<std::string>& Names, int Size,
                       std::vector<std::string>& Visited);
    std::string FindLoose(const std::vector<std::string>& Names) const;

    std::string FTheme;
    std::vector<std::string> FBases;
    std::map<std::string, std::unique_ptr<Theme>> FThemes;
};

// The desktop's icon theme, "Adwaita", with the bases freedesktop's icon-theme rules name:
// $HOME/.icons, the "icons" folder of each of $XDG_DATA_DIRS (/usr/local/share and /usr/share when
// unset) and /usr/share/pixmaps, as they were when it was first asked for.
IconTheme& DesktopIconTheme();

} // namespace sys
