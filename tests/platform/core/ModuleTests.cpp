/*
 * Loads a small test library through the Windows-style calls LoadLibrary, GetProcAddress and
 * FreeLibrary, which here work on a shared object file. The first test follows one module from its
 * file name through lookups to release, the second finds it by bare name, and the third covers
 * failing input. The library must already be built in the tests folder of the binary directory.
 */
#include "tests/support/TestPaths.h"
#include "platform/core/Module.h"

#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace win;
using IntFunction = int (*)();

const std::string kModuleDir = testing_support::BinaryDir() + "/tests/";

TEST(Modules, PlatformNameLoadsTheSharedObjectBesideIt) {
    std::string dllName = kModuleDir + "CoreTestModule.DLL";
    // Backslashes and the .DLL ending give the name its Windows form, which ModuleFileName must
    // turn into the real path.
    std::replace(dllName.begin(), dllName.end(), '/', '\\');
    EXPECT_EQ(ModuleFileName(dllName), kModuleDir + "CoreTestModule.so");

    HMODULE module = LoadLibrary(dllName);
    ASSERT_NE(module, nullptr) << LastModuleError();
    auto byName = reinterpret_cast<IntFunction>(GetProcAddress(module, "ModuleAnswer"));
    auto byNumber = reinterpret_cast<IntFunction>(GetProcAddress(module, 10));
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(byNumber, nullptr);
    EXPECT_EQ(byName(), 42);
    EXPECT_EQ(byNumber(), 10);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(module, 11), nullptr);
    EXPECT_EQ(GetProcAddress(module, static_cast<const char*>(nullptr)), nullptr);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module)) << "freeing twice";
    EXPECT_EQ(GetProcAddress(module, "ModuleAnswer"), nullptr) << "a freed module finds nothing";
}

TEST(Modules, BareNameIsLookedForBesideTheProgram) {
    SetExecutableFolderForTesting(kModuleDir);
    HMODULE module = LoadLibrary("CoreTestModule.dll");
    // Done before the assertion, since a failing ASSERT_NE leaves the test at once and the folder
    // would stay in force for later tests.
    SetExecutableFolderForTesting("");
    ASSERT_NE(module, nullptr) << LastModuleError();
    FreeLibrary(module);
}

TEST(Modules, FailuresGiveNull) {
    EXPECT_EQ(LoadLibrary(kModuleDir + "Missing.dll"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(kModuleDir), nullptr) << "a folder is no module";
    EXPECT_EQ(GetProcAddress(nullptr, "ModuleAnswer"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

} // namespace
