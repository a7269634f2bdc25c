#pragma once
// Every heap block of the program is zero-filled before its constructor runs: the
// global allocation operators are replaced (Allocation.cpp), and constructors leave
// fields whose start value is 0, false or null unassigned.
//
// The debug form `new (__FILE__, __LINE__) T` ignores the location and allocates as
// plain `new` does.

#include <cstddef>

void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;
