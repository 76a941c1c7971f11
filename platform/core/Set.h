#pragma once
// A set of small enumeration values (at most 64), like the class library's "set of" types:
// TComponentState, font styles, shift states. Values are the enumeration's own numbers 0..63.

#include <cstdint>
#include <initializer_list>

template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(E V) : Bits(Bit(V)) {}
    constexpr TSet(std::initializer_list<E> Values) {
        for (E V : Values)
            Bits |= Bit(V);
    }

    constexpr bool Contains(E V) const { return (Bits & Bit(V)) != 0; }
    constexpr bool Empty() const { return Bits == 0; }
    constexpr TSet& Include(E V) {
        Bits |= Bit(V);
        return *this;
    }
    constexpr TSet& Exclude(E V) {
        Bits &= ~Bit(V);
        return *this;
    }

    constexpr TSet operator+(TSet O) const { return FromBits(Bits | O.Bits); }
    constexpr TSet operator-(TSet O) const { return FromBits(Bits & ~O.Bits); }
    constexpr TSet operator*(TSet O) const { return FromBits(Bits & O.Bits); }
    constexpr TSet& operator+=(TSet O) { return *this = *this + O; }
    constexpr TSet& operator-=(TSet O) { return *this = *this - O; }
    constexpr TSet& operator*=(TSet O) { return *this = *this * O; }
    constexpr bool operator==(const TSet&) const = default;
    // True when every member of O is in this set.
    constexpr bool ContainsAll(TSet O) const { return (Bits & O.Bits) == O.Bits; }

    constexpr std::uint64_t ToBits() const { return Bits; }
    static constexpr TSet FromBits(std::uint64_t B) {
        TSet S;
        S.Bits = B;
        return S;
    }

private:
    static constexpr std::uint64_t Bit(E V) { return std::uint64_t(1) << static_cast<unsigned>(V); }
    std::uint64_t Bits = 0;
};
