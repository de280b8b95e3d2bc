#pragma once
// Owns the game-level services for the whole run, so the runtime can hold plain references to them.
// They are destroyed after the runtime (its scenes' components may use them to the end), in the
// reverse order of their creation; their destructors must not use the runtime.

#include <memory>
#include <utility>
#include <vector>

namespace app {

class ServiceKeeper {
public:
    ServiceKeeper() = default;
    ServiceKeeper(const ServiceKeeper&) = delete;
    ServiceKeeper& operator=(const ServiceKeeper&) = delete;
    ~ServiceKeeper()
    {
        while (!owned_.empty())
            owned_.pop_back();
    }

    template<class T, class... Args>
    T& make(Args&&... args)
    {
        auto service = std::make_shared<T>(std::forward<Args>(args)...);
        T& reference = *service;
        owned_.push_back(std::move(service));
        return reference;
    }

private:
    std::vector<std::shared_ptr<void>> owned_;
};

} // namespace app
