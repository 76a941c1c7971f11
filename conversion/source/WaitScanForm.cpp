/*
 * Builds a small captionless window and drives it from a scan through three plain functions that
 * receive the window as an untyped context. One shows it, one copies each report into the file
 * label and the gauge, one closes it. Cancel neither closes the window nor stops anything itself:
 * it sets a flag that the next report answers with 0. The flag is not cleared here, so a cancelled
 * window refuses later reports too.
 */
#include "conversion/source/WaitScanForm.h"

#include "platform/core/Files.h"
#include "platform/gui/Gauges.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Styles.h"
#include "rz/base/RzLabel.h"
#include "skin/controls/SkinButton.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int Margin = 12;
constexpr int GaugeTop = 34;
constexpr int GaugeHeight = 18;
constexpr int FileRowTop = 62;
constexpr int FileCaptionWidth = 70;
constexpr int ButtonTop = 84;

template <class T> T* Place(TForm* Form, const char* Name, int Left, int Top, int Width, int Height) {
    auto* C = new T(Form);
    C->SetName(Name);
    C->SetBounds(Left, Top, Width, Height);
    C->SetParent(Form);
    return C;
}

} // namespace

TWaitScanForm::TWaitScanForm(TComponent* AOwner, TspSkinData* Skin) : TForm(AOwner) {
    SetName("WaitScanForm");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    Position = poDesktopCenter;
    SetClientWidth(FormClientWidth);
    SetClientHeight(FormClientHeight);

    // 364 - 2 * 12 = 340; the file label starts at 12 + 70 = 82 and is 270 wide, so it also ends
    // at 352.
    const int Inner = FormClientWidth - 2 * Margin;
    lblInfo = Place<TLabel>(this, "lblInfo", Margin, Margin, Inner, 16);
    lblInfo->SetCaption("Scanning VOB file. please wait...");

    Gauge = Place<TCGauge>(this, "Gauge", Margin, GaugeTop, Inner, GaugeHeight);
    Gauge->SetForeColor(clNavy);

    RzLabel1 = Place<TRzLabel>(this, "RzLabel1", Margin, FileRowTop, FileCaptionWidth, 16);
    RzLabel1->SetCaption("Current File:");
    lblFileInfo = Place<TLabel>(this, "lblFileInfo", Margin + FileCaptionWidth, FileRowTop,
                                Inner - FileCaptionWidth, 16);
    lblFileInfo->SetCaption("");

    btnCancel = Place<TspSkinButton>(this, "btnCancel", FormClientWidth - Margin - kSkinButtonWidth,
                                     ButtonTop, kSkinButtonWidth, kSkinButtonHeight);
    btnCancel->SetSkinData(Skin);
    btnCancel->SetCaption("Cancel");
    btnCancel->Cancel = true;
    btnCancel->OnClick = [this](TObject* Sender) { btnCancelClick(Sender); };
}

void TWaitScanForm::CreateParams(TCreateParams& Params) {
    // The base fills Params first; the frame bit is then added to its style, since bsNone alone
    // gives no border.
    TForm::CreateParams(Params);
    Params.Style |= win::WS_DLGFRAME;
}

void TWaitScanForm::btnCancelClick(TObject*) {
    Cancelled = true;
}

int WaitScanShow(void* Context) {
    // The cast adjusts nothing, so Context must have been made from a TWaitScanForm pointer. Show
    // is not modal and returns at once, letting the scan go on.
    static_cast<TWaitScanForm*>(Context)->Show();
    return 1;
}

int WaitScanProgress(void* Context, const DVDScanProgress* Progress) {
    auto* Form = static_cast<TWaitScanForm*>(Context);
    if (Form->Cancelled) return 0;
    // The record's name field is fixed-size; never read past it when the engine filled all of it.
    const std::string Path(Progress->FileName, strnlen(Progress->FileName, sizeof Progress->FileName));
    // 32 extra bytes suffice: two ints of at most 11 characters, the five of " (/)" and the
    // terminator make 27.
    char Text[sizeof Progress->FileName + 32];
    std::snprintf(Text, sizeof Text, "%s (%d/%d)", ExtractFileName(Path).c_str(), Progress->FileNumber,
                  Progress->FileCount);
    Form->lblFileInfo->SetCaption(Text);
    Form->Gauge->SetMaxValue(Progress->Maximum);
    Form->Gauge->SetProgress(Progress->Position);
    return 1;
}

int WaitScanClose(void* Context) {
    static_cast<TWaitScanForm*>(Context)->Close();
    return 1;
}
