#pragma once
// Every form of the test program's operator new and delete, through two functions the including file
// defines: TestNew (which throws std::bad_alloc where it refuses) and TestDelete. So no block is freed
// by another allocator's delete than the one that made it (the sanitizers check that), and the
// forms that return null (the standard algorithms' temporary buffers use them) are counted too.
// Included by one file of a test program.
#include <cstddef>
#include <new>

void* TestNew(std::size_t Size);
void TestDelete(void* P) noexcept;

void* operator new(std::size_t Size) {
    return TestNew(Size);
}

void* operator new[](std::size_t Size) {
    return TestNew(Size);
}

void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    try {
        return TestNew(Size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept {
    return operator new(Size, Tag);
}

void operator delete(void* P) noexcept {
    TestDelete(P);
}

void operator delete[](void* P) noexcept {
    TestDelete(P);
}

void operator delete(void* P, std::size_t) noexcept {
    TestDelete(P);
}

void operator delete[](void* P, std::size_t) noexcept {
    TestDelete(P);
}

void operator delete(void* P, const std::nothrow_t&) noexcept {
    TestDelete(P);
}

void operator delete[](void* P, const std::nothrow_t&) noexcept {
    TestDelete(P);
}
