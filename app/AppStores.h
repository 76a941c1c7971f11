#pragma once
// The stores the whole process shares, given the lifetime the start-up and exit order needs: the
// settings (created and loaded first), the environment loader (its defaults; the file is loaded by
// the start-up routine) and the language manager (which reads LangIndex from the settings file).
// The start-up code owns one object for the run of the process; when it goes, the language
// manager writes LangIndex and the settings are saved, so that both reach the settings file even
// when the process ends early (a missing environment file included).
class AppStores {
public:
    AppStores();
    ~AppStores();
    AppStores(const AppStores&) = delete;
    AppStores& operator=(const AppStores&) = delete;
};
