// The only way the run, the converting preview and the preview render set their busy flag: set for
// the scope, cleared on every way out (a return, an exception), so that whoever waits for the flag
// at exit never waits for work that is no longer running.
#pragma once

class TBusyFlagGuard {
public:
    explicit TBusyFlagGuard(volatile bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TBusyFlagGuard() { FFlag = false; }
    TBusyFlagGuard(const TBusyFlagGuard&) = delete;
    TBusyFlagGuard& operator=(const TBusyFlagGuard&) = delete;

private:
    volatile bool& FFlag;
};
