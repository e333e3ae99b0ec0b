#pragma once
// A table of live handles, for the calls that must refuse a handle that is
// not (or no longer) one of ours. Many threads make and drop objects at
// once (the rasterizer makes a font and a context for every character), so
// the table is split in shards by the handle's address, each with its own
// lock, and threads seldom wait for each other.

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace typoran::platform {

template <class Handle, class Owner>
class HandleTable {
public:
    void Add(Handle handle, Owner owner) {
        Shard& shard = ShardOf(handle);
        std::lock_guard lock(shard.mutex);
        shard.entries.insert_or_assign(handle, std::move(owner));
    }

    // Calls `visit(owner)` under the shard's lock and gives true when
    // `handle` is live; false without calling it otherwise.
    template <class Visit>
    bool With(Handle handle, Visit&& visit) {
        Shard& shard = ShardOf(handle);
        std::lock_guard lock(shard.mutex);
        const auto it = shard.entries.find(handle);
        if (it == shard.entries.end()) return false;
        visit(it->second);
        return true;
    }

    // Takes `handle` out of the table when it is live and `mayRemove(owner)`
    // agrees; gives its owner (empty otherwise), to be let go outside the lock.
    template <class Predicate>
    Owner Remove(Handle handle, Predicate&& mayRemove) {
        Shard& shard = ShardOf(handle);
        std::lock_guard lock(shard.mutex);
        const auto it = shard.entries.find(handle);
        if (it == shard.entries.end() || !mayRemove(it->second)) return Owner();
        Owner owner = std::move(it->second);
        shard.entries.erase(it);
        return owner;
    }

private:
    static constexpr int kShardBits = 5;

    struct alignas(64) Shard {  // one cache line each, so that shards do not share one
        std::mutex mutex;
        std::unordered_map<Handle, Owner> entries;
    };

    Shard& ShardOf(Handle handle) {
        // Fibonacci hashing of the address: its top bits pick the shard.
        const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(handle));
        return shards_[std::size_t((address * 0x9E3779B97F4A7C15ull) >> (64 - kShardBits))];
    }

    std::array<Shard, std::size_t(1) << kShardBits> shards_;
};

}  // namespace typoran::platform
