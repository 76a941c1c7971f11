// Enter and Escape while a drop-down list is open belong to the list: Enter takes the highlighted
// item and Escape the value shown before the list opened, and both close it. Neither reaches the
// form's key preview, nor its default or cancel button, and neither does the character each key then
// types. Every drop-down control asks here, for its own window and for its edit part, before the keys
// go their usual way; with its list closed they go to the form as any key does.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/win/Keys.h"

class TListKeys {
public:
    // Whether Message, any message of the control, is its list's own; IsOpen() tells whether the list
    // is open now (asked only of Enter and Escape). The caller closes the list on a key taken (Accepts
    // says how) and drops a character taken.
    template <class OpenTest> bool Takes(const TMessage& Message, OpenTest IsOpen) {
        switch (Message.Msg) {
        case win::WM_KEYDOWN:
            FCharacter = 0;
            if (!IsListKey(Message.WParam) || !IsOpen()) return false;
            FCharacter = Message.WParam == win::VK_RETURN ? kEnter : kEscape;
            return true;
        case win::WM_CHAR:
            if (FCharacter == 0 || Message.WParam != FCharacter) return false;
            FCharacter = 0;
            return true;
        default:
            return false;
        }
    }
    // A key taken chooses the highlighted item (Enter) or keeps the value (Escape).
    static bool Accepts(const TMessage& Message) { return Message.WParam == win::VK_RETURN; }
    static bool IsListKey(win::WPARAM Key) { return Key == win::VK_RETURN || Key == win::VK_ESCAPE; }

private:
    static constexpr win::WPARAM kEnter = '\r';
    static constexpr win::WPARAM kEscape = 27;
    win::WPARAM FCharacter = 0; // the character of the key that closed the list, still to come
};
