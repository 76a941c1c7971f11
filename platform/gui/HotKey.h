// The hot-key edit: a field that shows the key combination pressed in it ("Ctrl+Shift+A").
#pragma once

#include "platform/gui/Controls.h"

#include <string>

enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;
// Modifier combinations a hot key may not use alone.
enum THKInvalidKey { hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt };
using THKInvalidKeys = TSet<THKInvalidKey>;

// A hot key is a short-cut value: the virtual key in the low byte with these flags.
constexpr win::WORD kHotKeyShift = 0x2000;
constexpr win::WORD kHotKeyCtrl = 0x4000;
constexpr win::WORD kHotKeyAlt = 0x8000;

class TCustomHotKey : public TCustomControl {
public:
    explicit TCustomHotKey(TComponent* AOwner);
    win::WORD HotKey() const { return FHotKey; }
    void SetHotKey(win::WORD Value);
    // Put in place of a pressed combination that InvalidKeys forbids.
    THKModifiers Modifiers() const { return FModifiers; }
    void SetModifiers(THKModifiers Value) { FModifiers = Value; }
    THKInvalidKeys InvalidKeys() const { return FInvalidKeys; }
    void SetInvalidKeys(THKInvalidKeys Value) { FInvalidKeys = Value; }
    // The text shown: "None" for no key.
    std::string HotKeyText() const;
    TNotifyEvent OnChange;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Paint() override;

private:
    win::WORD FHotKey = 0;
    THKModifiers FModifiers{hkAlt};
    THKInvalidKeys FInvalidKeys{hcNone, hcShift};
};

class THotKey : public TCustomHotKey {
public:
    using TCustomHotKey::TCustomHotKey;
};
