/*
 * Holds a printer list that starts empty and an index into it, and answers requests for a device
 * context or canvas with EPrinter.
 */
#include "platform/gui/Printers.h"

namespace {
constexpr const char* kNoDefaultPrinter = "There is no default printer currently selected";
constexpr const char* kPrinterIndexError = "Printer index out of range";
} // namespace

TPrinter::TPrinter() : FPrinters(std::make_unique<TStringList>()) {}

TPrinter::~TPrinter() = default;

void TPrinter::SetPrinterIndex(int Value) {
    // While the list is empty, only -1 passes this check.
    if (Value < -1 || Value >= FPrinters->Count()) throw EPrinter(kPrinterIndexError);
    FPrinterIndex = Value;
}

win::HDC TPrinter::Handle() {
    throw EPrinter(kNoDefaultPrinter);
}

TCanvas* TPrinter::Canvas() {
    throw EPrinter(kNoDefaultPrinter);
}

TPrinter* Printer() {
    static TPrinter Instance;
    return &Instance;
}
