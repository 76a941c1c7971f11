#pragma once
// The libraries under the program (the DVD engine, the plug-in host, the encoder libraries) write each
// failure they meet to the standard error stream, where the window's program keeps its log. A
// command-line tool tells its user every cause itself, once and in its own words (the libraries hand
// the cause back), so it turns that log off: its stderr then holds what it says alone.

// Writes one line to the log, as printf formats it (the line's end is added); nothing while it is off.
[[gnu::format(printf, 1, 2)]] void LogFailure(const char* Format, ...);
// On by default.
void SetFailureLog(bool On);
