#pragma once
// Video profiles: a named set of video output settings for one output format, stored as a ".pf"
// file, and the manager of all profiles.
//
// For now only the base that conversion tasks own: a profile is cloned into a task and destroyed
// through its virtual destructor.

#include "platform/core/Object.h"

class TVideoProfile : public TObject {
public:
    ~TVideoProfile() override = default;
    // A new profile of the same class with the same settings; the caller owns it.
    virtual TVideoProfile* Clone() const = 0;
};
