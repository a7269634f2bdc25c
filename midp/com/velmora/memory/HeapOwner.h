#pragma once
// HeapOwner: what the program's own heap (bytesInUse) holds, by owner: the pixels of
// textures and of 2D images, model data, the bundle's tables and texts, sounds and
// fonts.
//
// While a Scope is open on a thread, the blocks that thread allocates through the
// program's operators are charged to the scope's owner (the innermost open scope
// counts) until they are released, on any thread. Nothing is charged until
// setTracking(true): it is a diagnostic. While it is on, each charged block is
// remembered in a table the C library's heap holds (so outside bytesInUse) and every
// release looks its block up there; blocks allocated while it was off, or outside any
// scope, are nobody's and count as "other" in the breakdown.

#include <atomic>
#include <cstdint>
#include <string>

namespace com::velmora::memory {

class HeapOwner {
public:
    enum Kind : std::uint8_t {
        NOBODY,
        TEXTURES, // 3D texture images and their mip levels
        IMAGES,   // the 2D images' pixels
        MODELS,   // 3D model data: vertices, triangles, animation, scene objects
        TABLES,   // the bundle's database tables
        TEXTS,    // the bundle's strings
        SOUNDS,   // decoded sounds and the audio queues' buffers
        FONTS,    // bitmap fonts
        KINDS
    };

    // Charges what this thread allocates while open to `owner`.
    class Scope {
    public:
        explicit Scope(Kind owner);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Kind previous;
    };

    // Off: forgets every charge.
    static void setTracking(bool on);
    static bool isTracking() { return tracking.load(std::memory_order_relaxed); }
    // Bytes of the live blocks charged to `owner` (as the C library sizes them).
    static std::int64_t bytesOf(Kind owner);
    // "textures", "images", ...; "other" for NOBODY.
    static const char* nameOf(Kind owner);
    // One line: every owner with its bytes in MB, largest first, then the rest of
    // bytesInUse() as "other", and the total.
    static std::string breakdown();

    // For the allocation operators: a block of `bytes` was allocated, or is released.
    static void allocated(void* block, std::int64_t bytes) noexcept;
    static void released(void* block, std::int64_t bytes) noexcept;

private:
    static std::atomic<bool> tracking;
};

} // namespace com::velmora::memory
