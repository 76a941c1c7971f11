// The shell helpers that go through the class library: the message box and the busy cursor.
#include "app/Myshelllib.h"

#include "platform/gui/Forms.h"

int ShowMessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    // A box waits for the user, whatever busy work asked the question.
    NormalCursor Waiting;
    // Before the application object exists (a failed start-up) one is made for the box.
    if (!Application) {
        TApplication Temporary(nullptr);
        return Temporary.MessageBox(Text, Caption, Flags);
    }
    return Application->MessageBox(Text, Caption, Flags);
}

MyCursor::MyCursor(int Cursor) {
    Screen->SetCursor(Cursor);
}

MyCursor::~MyCursor() {
    Screen->SetCursor(crDefault);
}

NormalCursor::NormalCursor() : FBefore(Screen->Cursor()) {
    Screen->SetCursor(crDefault);
}

NormalCursor::~NormalCursor() {
    Screen->SetCursor(FBefore);
}
