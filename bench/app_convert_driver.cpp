// The application's side of the conversion benchmark: runs the real start-up on the headless display,
// opens the DVD folder given as drive D: through Open DVD, Next and OK, sets the MP3 parameter pairs
// given on the command line on the title's task, presses Start and waits for the batch with the real
// engine. Exits 0 when the title was converted.
//
// Usage: app_convert_driver DVD_FOLDER OUTPUT_FOLDER ID=VALUE...
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/AudioEncoderScheme.h"
#include "skin/boxes/SkinEdit.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/app/AppHarness.h"

#include <cstdio>

using namespace testing_support;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DVD_FOLDER OUTPUT_FOLDER ID=VALUE...\n", argv[0]);
        return 2;
    }
    AppHarness H;
    H.WriteDrives({{'D', argv[1]}}, {{'D', "BENCH_DVD"}});
    bool Completed = false;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return;
        OpenSampleDvd(H, F);
        if (F->TaskList.empty()) return;
        DVDConvertTask& Task = *F->TaskList[0];
        if (!Task.AudioScheme) return;
        AudioParamBlock& Params = Task.AudioScheme->Params;
        Params.PairCount = 0;
        for (int I = 3; I < argc && Params.PairCount < kMaxAudioParams; ++I) {
            int Id = 0, Value = 0;
            if (std::sscanf(argv[I], "%d=%d", &Id, &Value) != 2) return;
            Params.Pairs[Params.PairCount++] = {Id, Value};
        }
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == &Task;
        F->edtOutputFolder->SetText(argv[2]);
        GetVantlorSettings()->DefaultOutputFolder = argv[2];
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        Completed = Task.Status == tsCompleted;
    });
    if (!Completed) std::fprintf(stderr, "app_convert_driver: the title was not converted\n");
    return Completed ? 0 : 1;
}
