#pragma once
// The test server's own pointer and keyboard, moved and pressed through its test extension: the server
// sends the events, grabs included, as for a user's mouse. An ordinary client, as an automation tool
// is: a program holding the server would leave it waiting. Kept apart from the tests so that Xlib's
// macros stay out.

#include <string>

struct _XDisplay;

namespace x11test {

class RealPointer {
public:
    explicit RealPointer(const std::string& display);
    ~RealPointer();
    // False when the server has no test extension.
    bool Ok() const { return FDisplay != nullptr; }
    void MoveTo(int x, int y);
    // The left button; one still pressed when the pointer goes is released.
    void Button(bool press);
    // The left button pressed and released Count times in one go, as a mouse hands the server a double
    // click: the server times the presses as it takes them, so that they are as far apart as the user
    // made them however late a busy machine runs the test.
    void Clicks(int Count);
    // A key (a keysym's name, "Escape") pressed and released, with another held down meanwhile where one
    // is named ("Alt_L" for Alt+F10).
    void Key(const char* keysym, const char* held = nullptr);

private:
    _XDisplay* FDisplay = nullptr;
    bool FPressed = false;
};

} // namespace x11test
