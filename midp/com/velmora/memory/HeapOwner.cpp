/*
 * Charges live heap blocks to owners: Scope sets a thread-local current owner, allocated records
 * each block's owner and size in a table keyed by address and adds to that owner's atomic total,
 * and released looks the block up and subtracts. The allocation operators call allocated and
 * released only while tracking is on; both take one mutex, which also guards setTracking's
 * clearing. breakdown sets the per-owner totals against bytesInUse to derive the uncharged rest.
 */
#include "com/velmora/memory/HeapOwner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "com/velmora/memory/Allocation.h"
#include "platform/CLibraryAllocator.h"

namespace com::velmora::memory {

namespace {

struct Charge {
    HeapOwner::Kind owner;
    std::int64_t bytes;
};

// The table's own blocks come from the C library, not from the operators it watches.
using Table = std::unordered_map<void*, Charge, std::hash<void*>, std::equal_to<>,
                                 host::CLibraryAllocator<std::pair<void* const, Charge>>>;

// NOBODY by default, so a thread outside any scope charges nothing.
thread_local HeapOwner::Kind current = HeapOwner::NOBODY;
std::atomic<std::int64_t> owned[HeapOwner::KINDS];
std::mutex lock;

// Never destroyed: blocks are released until the program's very end.
Table& table() {
    alignas(Table) static unsigned char storage[sizeof(Table)];
    // Built on first call in storage that has no destructor, so releases that happen during static
    // destruction still reach a live table.
    static Table* made = new (storage) Table();
    return *made;
}

} // namespace

std::atomic<bool> HeapOwner::tracking{false};

// Keeps the outer owner so that nested scopes restore it on exit; scopes must therefore end in
// reverse order on the thread that opened them.
HeapOwner::Scope::Scope(Kind owner) : previous(current) {
    current = owner;
}

HeapOwner::Scope::~Scope() {
    current = previous;
}

void HeapOwner::setTracking(bool on) {
    std::lock_guard<std::mutex> guard(lock);
    tracking.store(on, std::memory_order_relaxed);
    if (on)
        return;
    // After this, releases of blocks charged earlier find no entry and subtract nothing.
    table().clear();
    for (auto& bytes : owned)
        bytes.store(0, std::memory_order_relaxed);
}

std::int64_t HeapOwner::bytesOf(Kind owner) {
    return owner < KINDS ? owned[owner].load(std::memory_order_relaxed) : 0;
}

const char* HeapOwner::nameOf(Kind owner) {
    static const char* const names[KINDS] = {"other",  "textures", "images", "models",
                                             "tables", "texts",    "sounds", "fonts"};
    return owner < KINDS ? names[owner] : "other";
}

std::string HeapOwner::breakdown() {
    const std::int64_t total = bytesInUse();
    std::pair<std::int64_t, Kind> parts[KINDS];
    std::int64_t charged = 0;
    for (int k = 0; k < KINDS; ++k) {
        parts[k] = {bytesOf(Kind(k)), Kind(k)};
        charged += parts[k].first;
    }
    // NOBODY's slot takes total minus charged (allocated never charges NOBODY, so bytesOf(NOBODY)
    // is 0 here); with 10 MB in use and 7 MB charged, other shows 3.00.
    parts[NOBODY].first = total - charged;
    // Sorts only slots 1 to KINDS - 1, by bytes and then by kind, largest first, leaving NOBODY in
    // slot 0 to be printed last.
    std::sort(parts + 1, parts + KINDS, std::greater<>());
    char text[64];
    std::snprintf(text, sizeof text, "own heap %.1f MB:", double(total) / 1e6);
    std::string line = text;
    for (int k = 1; k < KINDS; ++k) {
        std::snprintf(text, sizeof text, " %s %.2f,", nameOf(parts[k].second), double(parts[k].first) / 1e6);
        line += text;
    }
    std::snprintf(text, sizeof text, " other %.2f", double(parts[NOBODY].first) / 1e6);
    return line + text;
}

void HeapOwner::allocated(void* block, std::int64_t bytes) noexcept {
    // The owner is read from this thread's scope before the lock is taken.
    const Kind owner = current;
    if (owner == NOBODY)
        return;
    std::lock_guard<std::mutex> guard(lock);
    try {
        // An address already in the table has its charge replaced.
        table().insert_or_assign(block, Charge{owner, bytes});
        owned[owner].fetch_add(bytes, std::memory_order_relaxed);
    } catch (const std::bad_alloc&) {
        // The block stays nobody's: the breakdown is a diagnostic.
    }
}

void HeapOwner::released(void* block, std::int64_t) noexcept {
    std::lock_guard<std::mutex> guard(lock);
    Table& charges = table();
    auto at = charges.find(block);
    if (at == charges.end())
        return;
    // Subtracts the bytes recorded at allocation from the owner charged then, whichever thread
    // releases the block; the size passed in is not used.
    owned[at->second.owner].fetch_sub(at->second.bytes, std::memory_order_relaxed);
    charges.erase(at);
}

} // namespace com::velmora::memory
