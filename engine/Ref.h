#pragma once
// Weak handles to elements and components. Each live object owns a LifeToken; a Ref holds a weak
// pointer to it, so a Ref to a destroyed object reads as null instead of dangling. This is what lets a
// routine or a field outlive the thing it points at safely.

#include <memory>

namespace engine {

class Element;
class Component;

// Owned by every Element and Component; expires when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Type-erased reference, used by the field declarations so the scene loader and the driver can bind
// and read any reference field without knowing its type.
class RefBase {
public:
    virtual ~RefBase() = default;
    // Binds to `element` (or to the matching component on it); false if that element has none.
    virtual bool bindElement(Element* element) = 0;
    // The element the reference points at, or null.
    [[nodiscard]] virtual Element* element() const = 0;
};

template<class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(T* object) { reset(object); } // NOLINT: implicit on purpose, like a pointer
    Ref& operator=(T* object)
    {
        reset(object);
        return *this;
    }

    [[nodiscard]] T* get() const
    {
        auto token = token_.lock();
        return token && token->alive ? object_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool bindElement(Element* element) override;
    [[nodiscard]] Element* element() const override;

private:
    void reset(T* object);
    T* object_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

} // namespace engine
