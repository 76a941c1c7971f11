// A fixture for forms on the headless display: a window-system session with its virtual clock and an
// application object that owns the forms a test makes.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/win/Geometry.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<win::backend::HeadlessSession>();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    void Pump() { FApp->ProcessMessages(); }

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
};
