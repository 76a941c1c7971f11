#pragma once
// The skinned edit whose text is a link: underlined with a hand cursor while the pointer is over the
// text, opened with the shell on a left click, as a web address or as a mail address.

#include "skin/boxes/SkinEdit.h"

#include <string>

enum TspURLLinkType { spltHTTP, spltMail };

// What the shell is given for Text, or "" when Text is not such a link. A web link is http or https
// (the scheme added to a bare host name); a mail link needs an "@" and gets "mailto:". Anything else
// (another scheme, a path, text with blanks or control characters) is refused: the text is the
// user's and the shell would run a program as readily as it opens a page.
std::string URLLinkTarget(const std::string& Text, TspURLLinkType LinkType);

class TspSkinURLEdit : public TspSkinEdit {
public:
    explicit TspSkinURLEdit(TComponent* AOwner);

    bool Execute = true;
    TspURLLinkType LinkType = spltHTTP;

    // X (client coordinates) lies left of the end of the text as measured when the pointer entered.
    bool InText(int X) const { return X < FTextWidth; }
    bool OverLink() const { return FOverLink; }

    void Dispatch(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void SetLinkLook(bool On);

    int FTextWidth = 0;
    bool FOverLink = false;
    bool FLinkLookOff = true;
    bool FLeftDown = false;
};
