// Result<T>: a value or an error text, for everything that can fail because of outside input.
//
//     engine::Result<Bytes> r = Files::readBytes(path);
//     if (!r) { engine::Log::write("read failed: " + r.error()); return; }
//     use(*r);
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/check.h"

namespace engine {

struct Error {
    std::string text;
};

// Builds an error result: return engine::fail("file not found: " + name);
inline Error fail(std::string text) { return Error{std::move(text)}; }

template <typename T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() {
        STUNT_CHECK(ok());
        return std::get<0>(state_);
    }
    const T& value() const {
        STUNT_CHECK(ok());
        return std::get<0>(state_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The error text; empty when the result holds a value.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_).text;
    }

private:
    std::variant<T, Error> state_;
};

// For operations that produce nothing but can fail.
struct Done {};
using Status = Result<Done>;
inline Status done() { return Done{}; }

}  // namespace engine
