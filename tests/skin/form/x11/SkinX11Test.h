// A fixture for skinned windows on the X11 backend against the test X server: the application
// fixture of the X11 tests, with the application's main-window skin.
#pragma once

#include "skin/model/SkinDataComponent.h"
#include "tests/support/TestPaths.h"
#include "tests/support/X11AppTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The application's main-window skin, drawn at build time; none (with a failure) without it.
inline std::unique_ptr<TspSkinData> LoadMainSkin() {
    const std::string Ini = testing_support::BinDir() + "/Skins/Vantlor/MainFormSkin.ini";
    if (!std::filesystem::exists(Ini)) {
        ADD_FAILURE() << Ini << " is missing";
        return nullptr;
    }
    auto Skin = std::make_unique<TspSkinData>(nullptr);
    Skin->LoadFromFile(Ini);
    if (Skin->Empty) {
        ADD_FAILURE() << Ini << " loads empty";
        return nullptr;
    }
    return Skin;
}

class SkinX11Test : public X11AppTest {
protected:
    std::unique_ptr<TspSkinData> MainSkin() { return LoadMainSkin(); }
};
