#pragma once
// The skin model's view of the screen: the forms that hear about skin changes, in the screen's form
// order, and the screen cursors a skin installs. Until the class library's Screen exists, forms
// register a receiver here; once it does, this list is Screen.Forms and the receiver is a form's
// synchronous SendMessage.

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
constexpr unsigned WM_CHECKOBJECTSHINT = 1274;
constexpr unsigned WM_SETSKINNABLEFORM = 1294;
constexpr std::intptr_t kSkinMessageTag = 1000;

class TspSkinScreen {
public:
    // Delivers a message synchronously: (message, first parameter, second parameter).
    using TReceiver = std::function<void(unsigned Msg, std::intptr_t WParam, std::intptr_t LParam)>;
    // Loads a cursor file and installs it as screen cursor Number; false when it cannot be loaded.
    // Without a loader of its own the screen's Cursors take it.
    using TCursorLoader = std::function<bool(int Number, const std::string& FileName)>;

    static TspSkinScreen& Instance();

    // A form joins the end of the screen's form order; registering it again replaces its receiver.
    void AddForm(TComponent* Form, TReceiver Receiver);
    void RemoveForm(TComponent* Form);
    int FormCount() const { return static_cast<int>(FForms.size()); }
    bool IsForm(const TComponent* Component) const;

    // Sends to Owner first when it is a form, then to every other form in order. Receivers run inside
    // the call and may add or remove forms; a form removed meanwhile is skipped.
    void Broadcast(TComponent* Owner, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam);

    void SetCursorLoader(TCursorLoader Loader) { FCursorLoader = std::move(Loader); }
    bool InstallCursor(int Number, const std::string& FileName);

private:
    struct TForm {
        TComponent* Form;
        TReceiver Receiver;
    };
    bool Deliver(TComponent* Form, unsigned Msg, std::intptr_t WParam, std::intptr_t LParam);
    std::vector<TForm> FForms;
    TCursorLoader FCursorLoader;
};
