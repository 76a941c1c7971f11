#pragma once
// What a profile of the six codec-library formats asks of the file, read from its class's fields.
#include "conversion/Profilemanager.h"

namespace testing_support {

struct ProfileSettings {
    double FrameRate = 0;
    int AudioFrequency = 0;
    int AudioChannels = 0;
    bool H264 = false; // sizes rounded to multiples of 16
};

template <class... Classes> ProfileSettings SettingsOfAny(const TVideoProfile& Profile) {
    ProfileSettings found;
    auto take = [&](auto* P) {
        if (P) found = {P->FrameRate, P->AudioFrequency, P->AudioChannels, false};
    };
    (take(dynamic_cast<const Classes*>(&Profile)), ...);
    if (auto* p = dynamic_cast<const TMP4Profile*>(&Profile)) found.H264 = p->MP4VideoCodec == 3;
    if (auto* p = dynamic_cast<const TAVIProfile*>(&Profile)) found.H264 = p->AVIVideoCodec == 7;
    if (auto* p = dynamic_cast<const TMOVProfile*>(&Profile)) found.H264 = p->MOVVideoCodec == 3;
    return found;
}

inline ProfileSettings SettingsOf(const TVideoProfile& Profile) {
    return SettingsOfAny<T3GPProfile, TAVIProfile, TMPEGProfile, TMP4Profile, TMOVProfile, TFLVProfile>(
        Profile);
}

} // namespace testing_support
