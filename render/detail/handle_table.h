#pragma once

#include "base/fixed_table.h"

#include <algorithm>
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
    // 0 when every slot is taken. The lowest free slot is taken, found from the lowest
    // that can be free, so that making and deleting one object over and over (a brush per
    // shape) looks at one slot, not at every slot before it.
    std::uint16_t Add(T value) {
        for (int slot = lowestFree; slot <= Capacity; ++slot) {
            Slot& s = entries[slot];
            if (!s.Live) {
                s.Live = true;
                s.Value = std::move(value);
                ++live;
                lowestFree = slot + 1;
                return static_cast<std::uint16_t>((s.Generation << SlotBits) | slot);
            }
        }
        lowestFree = Capacity + 1;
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
        s->Live = false;
        s->Value = T{};
        s->Generation = static_cast<std::uint16_t>((s->Generation + 1) & GenerationMask);
        --live;
        lowestFree = std::min(lowestFree, static_cast<int>(id & ((1 << SlotBits) - 1)));
        return true;
    }

    int Live() const { return live; }

    // Calls f(id, value) for every live object.
    template <typename F> void ForEach(F&& f) {
        for (int slot = 1; slot <= Capacity; ++slot) {
            Slot& s = entries[slot];
            if (s.Live) {
                f(static_cast<std::uint16_t>((s.Generation << SlotBits) | slot), s.Value);
            }
        }
    }

private:
    static constexpr std::uint16_t GenerationMask = (1u << (16 - SlotBits)) - 1;

    struct Slot {
        bool Live = false;
        std::uint16_t Generation = 0;
        T Value{};
    };

    Slot* SlotOf(std::uint16_t id) {
        const int slot = id & ((1 << SlotBits) - 1);
        if (slot < 1 || slot > Capacity) {
            return nullptr;
        }
        Slot& s = entries[slot];
        return s.Live && s.Generation == (id >> SlotBits) ? &s : nullptr;
    }

    FixedTable<Slot, 1, Capacity> entries;
    int live = 0;
    // No slot below it is free.
    int lowestFree = 1;
};

} // namespace kyrolane::detail
