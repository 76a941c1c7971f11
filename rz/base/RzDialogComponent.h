#pragma once
// The base of the library's dialog components: the look and placement of the form a descendant
// shows.
#include "platform/gdi/Font.h"
#include "platform/gui/Forms.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzFraming.h"

#include <memory>
#include <string>

// The captions of the dialogs' buttons.
inline constexpr const char* kRzOKCaption = "OK";
inline constexpr const char* kRzCancelCaption = "Cancel";
inline constexpr const char* kRzHelpCaption = "&Help";

class TRzDialogComponent : public TComponent {
public:
    static constexpr int kDefaultOrigin = 100;
    static constexpr int kDefaultHeight = 300;
    static constexpr int kDefaultWidth = 350;

    explicit TRzDialogComponent(TComponent* AOwner);
    ~TRzDialogComponent() override;

    bool CenterToParent() const { return FCenterToParent; }
    // True centres the form over its owner form, false on the screen.
    virtual void SetCenterToParent(bool Value);
    int OriginLeft = kDefaultOrigin;
    int OriginTop = kDefaultOrigin;
    TPosition Position = poScreenCenter;

    TFont* Font() const { return FFont.get(); }
    virtual void SetFont(TFont* Value);

    // Gives the form the component's Position.
    void CenterForm(TCustomForm* Form);

protected:
    int FHeight = kDefaultHeight;
    int FWidth = kDefaultWidth;
    TFormBorderStyle FBorderStyle = bsSizeable;
    int FHelpContext = 0;
    TColor FFrameColor = clBtnShadow;
    TFrameStyle FFrameStyle = fsFlat;
    bool FFrameVisible = false;
    TFramingPreference FFramingPreference = fpXPThemes;
    std::string FCaptionOK = kRzOKCaption;
    std::string FCaptionCancel = kRzCancelCaption;
    std::string FCaptionHelp = kRzHelpCaption;

private:
    bool FCenterToParent = false;
    std::unique_ptr<TFont> FFont;
};
