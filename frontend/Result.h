#pragma once
// Results of the frontend's expected failures (no display, no audio device, a file that cannot be
// written): values with a message that says what to do, never exceptions.

#include <memory>
#include <string>
#include <utility>

namespace frontend {

struct [[nodiscard]] Status {
    bool ok = true;
    std::string error;

    static Status success() { return {}; }
    static Status failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// Something opened (a window, an offscreen target), or the reason it could not be.
template<class T>
struct [[nodiscard]] Opened {
    std::unique_ptr<T> value;
    std::string error;

    static Opened success(std::unique_ptr<T> value) { return {std::move(value), {}}; }
    static Opened failure(std::string message) { return {nullptr, std::move(message)}; }
    explicit operator bool() const { return value != nullptr; }
    T* operator->() const { return value.get(); }
    T& operator*() const { return *value; }
};

} // namespace frontend
