#pragma once
// The interface texts of the skinning library (menu captions of the skinned system menu, hints of
// caption buttons, edit context menu commands, captions of the library's dialogs) as NAME=text
// lines, and the character set given to fonts taken from a skin.

#include "platform/core/Object.h"
#include "platform/gdi/Font.h"

#include <memory>
#include <string>

class TStrings;
class TStringList;

class TspResourceStrData : public TComponent {
public:
    explicit TspResourceStrData(TComponent* AOwner);
    ~TspResourceStrData() override;

    TStrings* ResStrings() const;
    // Replaces the lines with a copy of List's.
    void SetResStrs(TStrings* List);
    TFontCharset CharSet = win::DEFAULT_CHARSET;

    // The text after the first "=" of the first line whose name (the part before that "=") equals
    // Name without regard to case; the empty text when no line has that name.
    std::string GetResStr(const std::string& Name) const;
    // Appends the built-in lines (the list is not cleared first).
    void Init();

private:
    std::unique_ptr<TStringList> FResStrs;
};
