#pragma once

#include "engine/base/RefCounted.h"

#include <cstddef>
#include <utility>

namespace engine {

/// An owning, intrusive reference-counted handle. `T` derives from `RefCounted`.
/// A raw `T*` elsewhere in the engine means "borrowed, not owned".
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Takes a share of `p` (which may be a freshly made object with a count of zero).
    explicit Ref(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <typename U> Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) {
            p->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    /// Gives up this handle's share without releasing it (for moving between handle types).
    T* detach() { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

/// Makes a new `T` owned by the returned handle.
template <typename T, typename... Args> Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
