// The product's name, version and build as the windows show them.
#pragma once

constexpr const char* VantlorName = "Vantlor";
constexpr const char* VantlorVersion = "5.8.5";
constexpr const char* VantlorBuild = "20090224";
