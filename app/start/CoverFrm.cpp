/*
 * Builds the splash window and keeps its status line current while the program starts. The
 * constructor places the background, the banner, the version and the empty status label at fixed
 * positions. ShowStatus then changes the status text and goes through Repaint, which paints and
 * flushes in one step because no message loop is running. CreateParams makes the window
 * independent of the application's and keeps it from being activated.
 */
#include "app/start/CoverFrm.h"

#include "app/start/Version.h"
#include "platform/core/Files.h"
#include "platform/win/WindowSystem.h"

namespace {

constexpr const char* BackgroundPicture = "Resources/splash.jpg";
constexpr const char* BannerPicture = "Resources/banner.png";
// Where the picture leaves room for the texts: the version at the top right, the status on the dark
// strip at the bottom right.
constexpr int VersionRight = 12;
constexpr int VersionTop = 15;
// With InfoTextWidth the status line spans 373 to 550, just inside the form's width of 553.
constexpr int InfoTextLeft = 373;
constexpr int InfoTextTop = 209;

// The path is built from the program's own folder, so the pictures are found whatever the current
// directory is at launch.
void LoadPicture(TImage* Image, const char* RelativePath) {
    const std::string Path = ExecutableFolder() + RelativePath;
    // A missing picture leaves the splash plain; it is not worth stopping the start for.
    if (FileExists(Path)) Image->Picture()->LoadFromFile(Path);
}

} // namespace

TCoverForm::TCoverForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("CoverForm");
    SetBorderStyle(bsNone);
    Position = poDesktopCenter;
    SetBounds(0, 0, FormWidth, FormHeight);
    // Set besides the bounds because the pictures and labels are placed in client coordinates and
    // need the full 553 by 260.
    SetClientWidth(FormWidth);
    SetClientHeight(FormHeight);

    BGImage = new TImage(this);
    BGImage->SetName("BGImage");
    BGImage->SetBounds(0, 0, FormWidth, FormHeight);
    BGImage->SetAutoSize(true);
    BGImage->SetParent(this);
    LoadPicture(BGImage, BackgroundPicture);

    StdImage = new TImage(this);
    StdImage->SetName("StdImage");
    StdImage->SetAutoSize(true);
    // Hidden until the end of the constructor, where it gets its position.
    StdImage->SetVisible(false);
    StdImage->SetParent(this);
    LoadPicture(StdImage, BannerPicture);

    lblVersion = new TLabel(this);
    lblVersion->SetName("lblVersion");
    lblVersion->SetAutoSize(true);
    lblVersion->SetAlignment(taRightJustify);
    lblVersion->SetTransparent(true);
    lblVersion->Font()->SetName("Tahoma");
    lblVersion->Font()->SetStyle({fsBold});
    lblVersion->SetParent(this);

    lblInfoText = new TLabel(this);
    lblInfoText->SetName("lblInfoText");
    // Fixed size, unlike lblVersion: the status text changes during the start, and its box should
    // stay on the strip.
    lblInfoText->SetAutoSize(false);
    lblInfoText->SetTransparent(true);
    lblInfoText->Font()->SetName("Tahoma");
    lblInfoText->Font()->SetColor(clWhite);
    lblInfoText->SetBounds(InfoTextLeft, InfoTextTop, InfoTextWidth, InfoTextHeight);
    lblInfoText->SetCaption("");
    lblInfoText->SetParent(this);

    lblVersion->SetCaption(std::string("Version: ") + VantlorVersion + "(Build: " + VantlorBuild + ")");
    // Must follow the font and the caption, since the auto-sized width depends on both. A text 120
    // pixels wide starts at 553 - 12 - 120 = 421 and so ends 12 pixels from the right edge.
    lblVersion->SetLeft(FormWidth - VersionRight - lblVersion->Width());
    lblVersion->SetTop(VersionTop);
    StdImage->SetLeft(0);
    StdImage->SetTop(StdImageTop);
    StdImage->SetVisible(true);
}

void TCoverForm::ShowStatus(const std::string& Text) {
    lblInfoText->SetCaption(Text);
    Repaint();
}

void TCoverForm::Repaint() {
    TForm::Repaint();
    win::FlushDisplay();
}

void TCoverForm::CreateParams(TCreateParams& Params) {
    // The inherited call fills Params, so the changes have to come after it. The extended style is
    // added with |= to keep the bits already set.
    TForm::CreateParams(Params);
    Params.WndParent = nullptr;
    Params.ExStyle |= win::WS_EX_NOACTIVATE;
}
