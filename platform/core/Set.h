#pragma once
// A set of small enumeration values (at most 64), like the class library's "set of" types:
// TComponentState, font styles, shift states. Values are the enumeration's own numbers 0..63.

#include <cstdint>
#include <initializer_list>

template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(E V) : FBits(Bit(V)) {}
    constexpr TSet(std::initializer_list<E> Values) {
        for (E V : Values)
            FBits |= Bit(V);
    }

    constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E V) {
        FBits |= Bit(V);
        return *this;
    }
    constexpr TSet& Exclude(E V) {
        FBits &= ~Bit(V);
        return *this;
    }

    constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
    constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
    constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
    constexpr TSet& operator+=(TSet O) { return *this = *this + O; }
    constexpr TSet& operator-=(TSet O) { return *this = *this - O; }
    constexpr TSet& operator*=(TSet O) { return *this = *this * O; }
    constexpr bool operator==(const TSet&) const = default;
    // True when every member of O is in this set.
    constexpr bool ContainsAll(TSet O) const { return (FBits & O.FBits) == O.FBits; }

    constexpr std::uint64_t ToBits() const { return FBits; }
    static constexpr TSet FromBits(std::uint64_t B) {
        TSet S;
        S.FBits = B;
        return S;
    }

private:
    static constexpr std::uint64_t Bit(E V) { return std::uint64_t(1) << static_cast<unsigned>(V); }
    std::uint64_t FBits = 0;
};
