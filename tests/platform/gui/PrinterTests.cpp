// The printer object on a system without printers: what needs a printer fails with EPrinter, which
// callers that list printer fonts either pass on or catch as any Exception.
#include "platform/gui/Printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(PrinterTest, WithoutPrintersEveryUseOfThePrinterRaisesEPrinter) {
    TPrinter* P = Printer();
    EXPECT_EQ(P, Printer());
    EXPECT_EQ(P->Printers()->Count(), 0);
    EXPECT_EQ(P->PrinterIndex(), -1);
    const std::function<void()> Uses[] = {
        [P] { P->Handle(); },
        [P] { P->Canvas(); },
        [P] { P->SetPrinterIndex(0); },
    };
    for (const auto& Use : Uses) {
        try {
            Use();
            ADD_FAILURE() << "no error";
        } catch (const Exception& E) {
            EXPECT_NE(dynamic_cast<const EPrinter*>(&E), nullptr) << E.Message;
            EXPECT_FALSE(E.Message.empty());
        }
    }
    try {
        P->Handle();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message, "There is no default printer currently selected");
    }
    P->SetPrinterIndex(-1); // the default printer may always be asked for
}

} // namespace
