// The printer object. This platform has no printing system, so the list of printers is empty and
// anything that needs a printer's device context gets EPrinter, the error that callers enumerating
// printer fonts either report or ignore.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/core/Strings.h"
#include "platform/gdi/Graphics.h"
#include "platform/win/WindowApi.h"

#include <memory>

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    // The names of the installed printers (none here).
    const TStrings* Printers() const { return FPrinters.get(); }
    // -1: the default printer.
    int PrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(int Value);
    // The selected printer's device context; raises EPrinter when there is no printer.
    win::HDC Handle();
    // The canvas on the selected printer; raises EPrinter as Handle does.
    TCanvas* Canvas();

private:
    std::unique_ptr<TStringList> FPrinters;
    int FPrinterIndex = -1;
};

// The program's printer object, made on first use.
TPrinter* Printer();
