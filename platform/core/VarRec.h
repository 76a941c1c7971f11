#pragma once
// One argument of a formatted text: an integer, a floating-point number, a text or a pointer.
// Format and Exception::CreateFmt take a braced list of these: Format("Title %02d", {n}).

#include <cstdint>
#include <string>
#include <string_view>

class TVarRec {
public:
    enum TKind { vkInteger, vkFloat, vkString, vkPointer };

    TVarRec(int V) : Kind(vkInteger), Int(V) {}
    TVarRec(unsigned V) : Kind(vkInteger), Int(V) {}
    TVarRec(long V) : Kind(vkInteger), Int(V) {}
    TVarRec(unsigned long V) : Kind(vkInteger), Int(static_cast<std::int64_t>(V)) {}
    TVarRec(long long V) : Kind(vkInteger), Int(V) {}
    TVarRec(unsigned long long V) : Kind(vkInteger), Int(static_cast<std::int64_t>(V)) {}
    TVarRec(bool V) : Kind(vkInteger), Int(V ? 1 : 0) {}
    TVarRec(double V) : Kind(vkFloat), Float(V) {}
    TVarRec(float V) : Kind(vkFloat), Float(V) {}
    TVarRec(long double V) : Kind(vkFloat), Float(static_cast<double>(V)) {}
    // A single character formats as a one-character text, as it does with %s in the class library.
    TVarRec(char V) : Kind(vkString), Str(1, V) {}
    TVarRec(const char* V) : Kind(vkString), Str(V ? V : "") {}
    TVarRec(std::string V) : Kind(vkString), Str(std::move(V)) {}
    TVarRec(std::string_view V) : Kind(vkString), Str(V) {}
    TVarRec(const void* V) : Kind(vkPointer), Ptr(V) {}
    TVarRec(std::nullptr_t) : Kind(vkPointer), Ptr(nullptr) {}

    TKind Kind;
    std::int64_t Int = 0;
    double Float = 0;
    std::string Str;
    const void* Ptr = nullptr;
};
