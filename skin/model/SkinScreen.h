#pragma once
// The skin model's view of the screen: the forms that hear about skin changes (the class library's
// Screen.Forms, in its order) and the screen cursors a skin installs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TComponent;

// Messages of the skinning library, with their numbers fixed. The first parameter of the three
// change messages is the skin, the second SkinMessageTag.
constexpr unsigned WM_BEFORECHANGESKINDATA = 1225;
constexpr unsigned WM_CHANGESKINDATA = 1226;
constexpr unsigned WM_AFTERCHANGESKINDATA = 1227;
// A skinned menu closed: to the control that opened it and, when the whole menu is hidden, to the
// owner form.
constexpr unsigned WM_CLOSESKINMENU = 1228;
// The chosen menu command has run.
constexpr unsigned WM_AFTERDISPATCH = 1229;
// MDI children to their parent.
constexpr unsigned WM_MDICHILDRESIZE = 1230;
constexpr unsigned WM_MDICHILDMAXIMIZE = 1231;
constexpr unsigned WM_MDICHILDRESTORE = 1232;
constexpr unsigned WM_CHECKOBJECTSHINT = 1274;
// Sent by skinned containers to their windowed children when the background behind them changed.
constexpr unsigned WM_CHECKPARENTBG = 1284;
constexpr unsigned WM_SETSKINNABLEFORM = 1294;
constexpr std::intptr_t kSkinMessageTag = 1000;

class TspSkinScreen {
public:
    // Loads a cursor file and installs it as screen cursor Number; false when it cannot be loaded.
    // Without a loader of its own the screen's Cursors take it.
    using TCursorLoader = std::function<bool(int Number, const std::string& FileName)>;

    static TspSkinScreen& Instance();

    // Sends to Owner first when it is a form, then to every other form of Screen.Forms in its order, each
    // synchronously through its window (made now when the form has none yet). Receivers run inside
    // the call and may make or free forms; a form freed meanwhile is skipped.
    void Broadcast(TComponent* Owner, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam);

    void SetCursorLoader(TCursorLoader Loader) { FCursorLoader = std::move(Loader); }
    bool InstallCursor(int Number, const std::string& FileName);

private:
    TCursorLoader FCursorLoader;
};
