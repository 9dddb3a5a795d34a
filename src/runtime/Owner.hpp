#pragma once
// Anything that receives calls from the runtime (listeners, timers, tweens,
// sound ends) is an Owner. The runtime holds only a weak token, so a call
// can never reach an owner that has been destroyed.
#include <memory>

namespace rt {

class Owner {
public:
    Owner() : token_(std::make_shared<char>(0)) {}
    Owner(const Owner&) : token_(std::make_shared<char>(0)) {}
    Owner& operator=(const Owner&) { return *this; }
    virtual ~Owner() = default;

    std::weak_ptr<void> lifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

// A weak reference to an owner: alive() turns false when the owner dies.
class OwnerRef {
public:
    OwnerRef() = default;
    explicit OwnerRef(const Owner* o) : ptr_(o), token_(o ? o->lifeToken() : std::weak_ptr<void>{}) {}
    bool alive() const { return ptr_ && !token_.expired(); }
    const Owner* get() const { return ptr_; }

private:
    const Owner* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

} // namespace rt
