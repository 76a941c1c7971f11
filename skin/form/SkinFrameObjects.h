#pragma once
// The live objects drawn on a skinned frame: made by the form component from the skin's object
// descriptions (or, without a skin, the standard caption buttons of the default frame), laid out by
// the frame geometry and drawn onto the frame bands. This holds what the frame needs of them: place,
// visibility and drawing; the objects' own input handling grows on these classes.

#include "platform/gdi/Graphics.h"
#include "platform/gui/Controls.h"
#include "skin/model/SkinTypes.h"

#include <string>

class TspSkinForm;
class TspSkinData;
class TspDataSkinObject;

class TspActiveSkinObject {
public:
    // AData may be null (an object of the default frame); the description is read, never changed.
    TspActiveSkinObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    virtual ~TspActiveSkinObject() = default;
    TspActiveSkinObject(const TspActiveSkinObject&) = delete;
    TspActiveSkinObject& operator=(const TspActiveSkinObject&) = delete;

    // Draws the object at its ObjectRect on Cnvs (a frame band or the window). UpDate: drawn alone on
    // the screen rather than as part of a whole frame.
    virtual void Draw(TCanvas* Cnvs, bool UpDate);

    TspSkinForm* Parent;
    const TspDataSkinObject* Data;
    std::string IDName;
    TRect SkinRect{};   // on the skin picture (or its own picture when SkinRectInAPicture)
    TRect ObjectRect{}; // in frame coordinates at the form's current size
    bool SkinRectInAPicture = false;
    bool RollUp = false;
    bool Visible = true;
    bool Enabled = true;
    bool Active = false; // hovered
    bool Down = false;

    // Mouse input routed by the form (frame coordinates; the mask test takes object-relative ones).
    virtual bool InActiveMask(int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseDown(int X, int Y, TMouseButton Button);
    virtual void MouseUp(int X, int Y, TMouseButton Button);
    virtual void MouseMove(int X, int Y);
    virtual void DblClick();
    std::string Hint;
    int CursorIndex = -1;

protected:
    // The object's own picture from the skin's active pictures; null when it has none.
    TBitmap* OwnPicture() const;
};

class TspSkinStdButtonObject : public TspActiveSkinObject {
public:
    TspSkinStdButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData, TStdCommand ACommand);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    // The look without a skin: a one-pixel navy frame around a face filled by the button's state, and
    // the command's glyph (the form icon on the system-menu button when the form shows its icon).
    void DefaultDraw(TCanvas* Cnvs);
    TStdCommand Command;
};

class TspSkinCaptionObject : public TspActiveSkinObject {
public:
    using TspActiveSkinObject::TspActiveSkinObject;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    bool DefaultCaption = false; // shows the form's text
    std::string Caption;
};

// Pressed and hovered faces of the frame buttons drawn without a skin.
constexpr TColor kDefaultButtonDownColor = 0xB59385;  // RGB 133, 147, 181
constexpr TColor kDefaultButtonHoverColor = 0xD2BDB6; // RGB 182, 189, 210
