#pragma once
#include <optional>
#include <string>
#include <utility>

namespace engine {

// A value or an error text. Engine operations that can fail return one of these
// instead of throwing, so nothing escapes across a frame.
template <class T>
class Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T value_or(T fallback) const { return ok() ? *value_ : std::move(fallback); }

private:
    Result(std::optional<T> v, std::string e) : value_(std::move(v)), error_(std::move(e)) {}
    std::optional<T> value_;
    std::string error_;
};

// For operations that produce nothing but may fail.
class Status {
public:
    static Status Ok() { return Status({}); }
    static Status Fail(std::string error) { return Status(error.empty() ? "error" : std::move(error)); }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    explicit Status(std::string e) : error_(std::move(e)) {}
    std::string error_;
};

}  // namespace engine
