#include "hub/handles.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

namespace velmo::hub {

// A handle's value is (generation, slot index, four zero bits): it looks
// like an aligned address to a caller printing it. Generations start at 1,
// so no handle is null; they wrap after 2^50 opens of one slot (2^18 where
// pointers have 32 bits).
namespace {

constexpr unsigned kAlignBits = 4;
constexpr unsigned kIndexBits = 10;
static_assert(kMaxHandles == 1u << kIndexBits);
constexpr unsigned kGenerationShift = kAlignBits + kIndexBits;
constexpr uintptr_t kGenerationMask = UINTPTR_MAX >> kGenerationShift;

}  // namespace

// One line of cache each, so that calls on different handles do not share
// one.
struct alignas(64) Slot {
    std::mutex lock;
    // Set by the open that claims the slot, cleared once its handle is
    // released: which slots are free, without a lock.
    std::atomic<bool> taken{false};
    // Guarded by `lock`:
    uintptr_t generation = 0;
    Backend *backend = nullptr;
    std::unique_ptr<OpenDevice> open;  // null while the slot is free
};

namespace {

Slot g_slots[kMaxHandles];
unsigned g_nextSlot = 0;  // where the next open looks first; the table lock guards it

}  // namespace

FT_HANDLE AddHandle(Backend *backend, OpenDevice *open) {
    // Going round the table, a freed slot is taken again only after every
    // other free one, so its generations run slowly.
    for (unsigned tried = 0; tried < kMaxHandles; ++tried) {
        const unsigned index = (g_nextSlot + tried) % kMaxHandles;
        Slot &slot = g_slots[index];
        bool expected = false;
        if (!slot.taken.compare_exchange_strong(expected, true, std::memory_order_acquire)) continue;
        g_nextSlot = (index + 1) % kMaxHandles;
        std::lock_guard<std::mutex> lock(slot.lock);
        slot.generation = (slot.generation + 1) & kGenerationMask;
        if (slot.generation == 0) slot.generation = 1;
        slot.backend = backend;
        slot.open.reset(open);
        return reinterpret_cast<FT_HANDLE>(slot.generation << kGenerationShift | uintptr_t(index) << kAlignBits);
    }
    return nullptr;
}

HeldHandle::HeldHandle(FT_HANDLE handle) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    if ((value & ((1u << kAlignBits) - 1)) != 0) return;
    Slot &slot = g_slots[(value >> kAlignBits) % kMaxHandles];
    std::unique_lock<std::mutex> lock(slot.lock);
    if (slot.open == nullptr || slot.generation != value >> kGenerationShift) return;
    m_slot = &slot;
    m_lock = std::move(lock);
}

OpenDevice &HeldHandle::Device() const { return *m_slot->open; }

void HeldHandle::Release() {
    m_slot->open.reset();
    m_slot->backend = nullptr;
    m_slot->taken.store(false, std::memory_order_release);
    m_slot = nullptr;
    m_lock.unlock();
}

void CloseHandlesOf(Backend *backend) {
    for (Slot &slot : g_slots) {
        if (!slot.taken.load(std::memory_order_acquire)) continue;
        std::lock_guard<std::mutex> lock(slot.lock);
        if (slot.open == nullptr || slot.backend != backend) continue;
        slot.open->Close();
        slot.open.reset();
        slot.backend = nullptr;
        slot.taken.store(false, std::memory_order_release);
    }
}

}  // namespace velmo::hub
