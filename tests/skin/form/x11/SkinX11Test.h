// A fixture for skinned windows on the X11 backend against the test X server: the window system on
// X11, an application, a probe client that sends events and reads what the server knows, and a pump
// that lets both sides settle. Skipped without a display, failed when the test server was promised.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/win/WindowApi.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "skin/model/SkinDataComponent.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class SkinX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        FDisplayName = x11test::TestDisplayName();
        const bool Required = std::getenv("VANTLOR_X11_TEST_DISPLAY_FILE") != nullptr;
        auto Backend = FDisplayName.empty() ? nullptr : win::backend::X11Backend::Open(FDisplayName.c_str());
        if (!Backend) {
            if (Required) FAIL() << "the test X server does not answer";
            GTEST_SKIP() << "no X display";
        }
        FX11 = Backend.get();
        FProbe = std::make_unique<x11test::Probe>(FDisplayName);
        win::StartWindowSystem(std::move(Backend));
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        if (!FX11) return;
        FApp.reset();
        win::StopWindowSystem();
    }
    // The application's main-window skin, drawn at build time; none (with a failure) without it.
    std::unique_ptr<TspSkinData> MainSkin() {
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
    void Pump() {
        for (int I = 0; I < 3; ++I) {
            FProbe->Sync();
            FX11->Connection().Sync();
            FApp->ProcessMessages();
            win::FlushDisplay();
        }
        FProbe->Sync();
        FX11->Connection().Sync();
    }

    std::string FDisplayName;
    win::backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<x11test::Probe> FProbe;
    std::unique_ptr<TApplication> FApp;
};
