#pragma once

#include <cassert>
#include <cstdint>

namespace engine {

/// Base of every object held through `Ref<T>`: an intrusive reference count.
/// A new object starts with a count of zero; the first `Ref` that takes it makes it one.
/// Not thread-safe: everything lives on the engine's main thread.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) {
            delete this;
        }
    }
    /// Number of `Ref`s currently holding this object.
    std::int32_t refCount() const { return refCount_; }

private:
    std::int32_t refCount_ = 0;
};

} // namespace engine
