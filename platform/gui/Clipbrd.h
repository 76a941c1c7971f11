// The clipboard object: text and pictures on the window system's clipboard.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/win/System.h"

#include <string>

class TClipboard : public TPersistent {
public:
    // CF_TEXT, CF_UNICODETEXT or CF_BITMAP.
    bool HasFormat(win::UINT Format) const;
    // The clipboard's text; empty when it holds none.
    std::string AsText() const;
    void SetAsText(const std::string& Value);
    // Puts a copy of a bitmap (TBitmap, or a TPicture holding one) on the clipboard; EClipboardException
    // when the clipboard cannot take it.
    void Assign(TPersistent* Source) override;

protected:
    // Copies the clipboard's picture into a TBitmap (TBitmap::Assign(Clipboard())).
    void AssignTo(TPersistent* Dest) override;
};

class EClipboardException : public Exception {
public:
    using Exception::Exception;
};

// The application's clipboard object.
TClipboard* Clipboard();
