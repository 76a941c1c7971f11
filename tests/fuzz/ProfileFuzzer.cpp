// A video profile file (".pf"): the input is the file, loaded by the profile manager from its folder
// as at start-up; each profile it gives is copied, compared and sized as the program does.
#include "conversion/Profilemanager.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = fuzz::ScratchFolder() / "profiles";
        std::filesystem::create_directories(f);
        return f;
    }();
    fuzz::WriteFile(folder / "input.pf", Data, Size);
    TProfileManager manager(folder.string() + "/");
    manager.OnLoadFailure = [](const std::string&) {};
    manager.LoadProfiles();
    for (int i = 0; i < manager.GetCount(); ++i) {
        const TVideoProfile* profile = manager.GetProfile(i);
        const std::unique_ptr<TVideoProfile> copy = profile->Clone();
        copy->Equals(profile);
        profile->EstimateSize(3600.0);
    }
    return 0;
}
