#pragma once

// The fixed tables that the drawing layer's handles name.
//
// Tested by: tests/render/gdi_objects_test.cpp (stale handles, full tables, live counts).

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace kyrolane::detail {

// A fixed table of objects named by 16-bit handles. The low bits of a handle are its slot
// (1..Capacity, so a handle is never 0), the high bits the slot's generation, which moves
// on every removal: a handle kept past its object's end finds nothing, even after the slot
// has been taken again (until its 10-bit generation comes round, 1024 removals later).
template <typename T, int Capacity> class HandleTable {
    static constexpr int SlotBits = 6;
    static_assert(Capacity >= 1 && Capacity < (1 << SlotBits));

public:
    // 0 when every slot is taken; otherwise the lowest free slot is taken.
    std::uint16_t Add(T value) {
        for (int slot = 1; slot <= Capacity; ++slot) {
            Slot& s = entries[static_cast<std::size_t>(slot)];
            if ((s.State & LiveBit) == 0) {
                s.State |= LiveBit;
                s.Value = std::move(value);
                ++live;
                return static_cast<std::uint16_t>(((s.State & GenerationMask) << SlotBits) | slot);
            }
        }
        return 0;
    }

    T* Find(std::uint16_t id) {
        Slot* s = SlotOf(id);
        return s != nullptr ? &s->Value : nullptr;
    }
    const T* Find(std::uint16_t id) const { return const_cast<HandleTable*>(this)->Find(id); }

    bool Remove(std::uint16_t id) {
        Slot* s = SlotOf(id);
        if (s == nullptr) {
            return false;
        }
        s->Value = T{};
        s->State = static_cast<std::uint16_t>((s->State + 1) & GenerationMask);
        --live;
        return true;
    }

    int Live() const { return live; }

    // Calls f(id, value) for every live object; f may remove the object it is given.
    template <typename F> void ForEach(F&& f) {
        for (int slot = 1; slot <= Capacity; ++slot) {
            Slot& s = entries[static_cast<std::size_t>(slot)];
            if ((s.State & LiveBit) != 0) {
                f(static_cast<std::uint16_t>(((s.State & GenerationMask) << SlotBits) | slot),
                  s.Value);
            }
        }
    }

private:
    static constexpr std::uint16_t GenerationMask = (1u << (16 - SlotBits)) - 1;
    static constexpr std::uint16_t LiveBit = 0x8000;

    // State: the generation, and LiveBit while the slot holds an object, so that a handle
    // is checked with one comparison.
    struct Slot {
        std::uint16_t State = 0;
        T Value{};
    };

    Slot* SlotOf(std::uint16_t id) {
        const unsigned slot = id & ((1u << SlotBits) - 1);
        if (slot - 1 >= unsigned{Capacity}) {
            return nullptr;
        }
        Slot& s = entries[slot];
        return s.State == (LiveBit | (id >> SlotBits)) ? &s : nullptr;
    }

    // Slot 0 is never used: a handle is never 0. Every index is checked before use.
    std::array<Slot, Capacity + 1> entries{};
    int live = 0;
};

} // namespace kyrolane::detail
