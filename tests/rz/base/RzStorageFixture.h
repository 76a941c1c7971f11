#pragma once
// A shown-nothing application whose executable folder and registry file live in a temporary folder,
// so that the storage component's default locations never touch the real ones.
#include "platform/core/Files.h"
#include "platform/core/Registry.h"
#include "platform/core/Strings.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <string>
#include <vector>

class RzStorageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetExecutableFolderForTesting(FTmp.Path() + "/");
        win::SetRegistryFolderForTesting(FTmp.Path());
    }
    void TearDown() override {
        win::SetRegistryFolderForTesting("");
        SetExecutableFolderForTesting("");
        AppTest::TearDown();
    }
    static std::vector<std::string> Lines(const TStrings& List) {
        std::vector<std::string> out;
        for (int i = 0; i < List.Count(); ++i)
            out.push_back(List.Strings(i));
        return out;
    }

    // Call must raise an Exception with exactly this message.
    static void ExpectRaises(const std::function<void()>& Call, const std::string& Message) {
        try {
            Call();
            ADD_FAILURE() << "nothing raised; expected: " << Message;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, Message);
        }
    }

    testing_support::TempFolder FTmp;
};
