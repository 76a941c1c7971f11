#pragma once
// The texts the drop-down controls show when no caption of their own is set.

inline constexpr char sRzCaptionToday[] = "Today";
inline constexpr char sRzCaptionClear[] = "Clear";
inline constexpr char sRzCaptionAM[] = "AM";
inline constexpr char sRzCaptionPM[] = "PM";
inline constexpr char sRzCaptionSet[] = "Set";
inline constexpr char sRzHowToUseTimePicker[] =
    "Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to 5 minutes";
