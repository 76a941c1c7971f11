#pragma once
// Custom framing: the library's own flat frame around edits, memos, spin edits, combo boxes and list
// boxes. This unit names the framing property set once, the interface through which a control hears
// that framing changed, and TRzFrameController, which holds one set of values and pushes them into
// every control registered with it.
//
// A control that does not implement IRzCustomFramingNotification receives the values by property
// name: its class registers a table of the framing properties it publishes (name, kind, setter,
// getter) with RegisterFramingProperties, and the controller sets each name the table has. A control
// whose class has no table is left alone, as is a name its table lacks.
#include "platform/core/Object.h"
#include "platform/gdi/Color.h"
#include "rz/base/RzBorders.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TControl;
class TFiler;
class TReader;
class TRzRegIniFile;

enum TFramingPreference { fpCustomFraming, fpXPThemes };

enum TRzFrameProperty {
    fpAll,
    fpColor,
    fpFocusColor,
    fpDisabledColor,
    fpParentColor,
    fpFlatButtonColor,
    fpFlatButtons,
    fpFrameColor,
    fpHotColor,
    fpHotTrack,
    fpHotStyle,
    fpSides,
    fpStyle,
    fpVisible,
    fpPreference
};

// The framing values' defaults on a framed control.
struct TRzFramingDefaults {
    static constexpr bool FrameVisible = false;
    static constexpr TFrameStyle FrameStyle = fsFlat;
    static constexpr TColor FrameColor = clBtnShadow;
    static constexpr bool FrameHotTrack = false;
    static constexpr TFrameStyle FrameHotStyle = fsFlatBold;
    static constexpr TColor FrameHotColor = clBtnShadow;
    static constexpr TColor FocusColor = clWindow;
    static constexpr TColor DisabledColor = clBtnFace;
    static constexpr bool FlatButtons = false;
    static constexpr TColor FlatButtonColor = clBtnFace;
    static constexpr TFramingPreference FramingPreference = fpXPThemes;
};

// Told of every change of the controller a control is registered with; the control reads the values
// it wants from the controller itself.
class IRzCustomFramingNotification {
public:
    virtual ~IRzCustomFramingNotification() = default;
    virtual void CustomFramingChanged() = 0;
};

// ---- texts of the framing values, as they travel by name
std::string FrameStyleToText(TFrameStyleEx Style);
// False for an unknown name.
bool TextToFrameStyle(const std::string& Text, TFrameStyleEx& Style);
// "[sdLeft,sdTop]" and back; unknown names raise EConvertError.
std::string SidesToText(TSides Sides);
TSides TextToSides(const std::string& Text);

// ---- the property tables of framed classes
enum TRzFramingKind { fkBoolean, fkColor, fkFrameStyle, fkSides, fkFramingPreference };

struct TRzFramingProperty {
    const char* Name;
    TRzFramingKind Kind;
    // Values as text: "True"/"False", the colour as a decimal integer, the style's identifier, the
    // sides' set text, the preference's identifier.
    std::function<void(TControl* Control, const std::string& Value)> Set;
    std::function<std::string(TControl* Control)> Get;
};

// Registers the table for T and its descendants; a later registration for a more derived class wins.
void RegisterFramingProperties(std::function<bool(TControl*)> IsOfClass,
                               std::vector<TRzFramingProperty> Table);
template <class T> void RegisterFramingProperties(std::vector<TRzFramingProperty> Table) {
    RegisterFramingProperties([](TControl* C) { return dynamic_cast<T*>(C) != nullptr; }, std::move(Table));
}
// The property of that name (any case) in the control's table, or null.
const TRzFramingProperty* FindFramingProperty(TControl* Control, const std::string& Name);

class TRzFrameController : public TComponent {
public:
    explicit TRzFrameController(TComponent* AOwner);
    ~TRzFrameController() override;

    void DefineProperties(TFiler* Filer) override;
    void Assign(TPersistent* Source) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Appends the component (once) and pushes every value into it.
    void AddControl(TComponent* Component);
    void RemoveControl(TComponent* Component);
    // The registered components in registration order.
    const std::vector<TComponent*>& Controls() const;
    bool HasControlList() const { return FControls != nullptr; }

    void BeginUpdate();
    void EndUpdate();
    void UpdateControls();
    virtual void UpdateFrames(TRzFrameProperty Property);
    virtual void UpdateControlFrame(TComponent* Component, TRzFrameProperty Property);

    void Load(const std::string& Section);
    void Save(const std::string& Section);

    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    virtual void SetParentColor(bool Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    virtual void SetFlatButtonColor(TColor Value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    TRzRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TRzRegIniFile* Value);

private:
    void ReadFrameFlat(TReader* Reader);
    void ReadFrameFocusStyle(TReader* Reader);
    // Sets the control's property of that name when its table has one.
    void SetByName(TControl* Control, const char* Name, const std::string& Value);

    TColor FColor = clWindow;
    bool FParentColor = false;
    TColor FFlatButtonColor = clBtnFace;
    bool FFlatButtons = true;
    TColor FDisabledColor = clBtnFace;
    TColor FFocusColor = clWindow;
    TColor FFrameColor = clBtnShadow;
    TColor FFrameHotColor = clBtnShadow;
    bool FFrameHotTrack = false;
    TFrameStyle FFrameHotStyle = fsFlatBold;
    TSides FFrameSides = sdAllSides;
    TFrameStyle FFrameStyle = fsFlat;
    bool FFrameVisible = false;
    TFramingPreference FFramingPreference = fpXPThemes;
    TRzRegIniFile* FRegIniFile = nullptr;
    int FUpdateCount = 0;
    std::unique_ptr<std::vector<TComponent*>> FControls;
};

// The FrameController property of a control: registration with the controller, the free
// notification and the removal when the control goes. The control forwards its Notification here.
class TRzFrameControllerLink {
public:
    explicit TRzFrameControllerLink(TComponent* Control) : FControl(Control) {}
    ~TRzFrameControllerLink();
    TRzFrameControllerLink(const TRzFrameControllerLink&) = delete;
    TRzFrameControllerLink& operator=(const TRzFrameControllerLink&) = delete;

    TRzFrameController* Controller() const { return FController; }
    void Set(TRzFrameController* Value);
    void Notification(TComponent* AComponent, TOperation Operation);

private:
    TComponent* FControl;
    TRzFrameController* FController = nullptr;
};
