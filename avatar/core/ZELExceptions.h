#pragma once

#include <stdexcept>
#include <string>

namespace avatar {

/// A slot or overlay asset that the asset context cannot find; the message names it.
class ZELResourceNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A lookup the context does not offer (races by hash); the message may be empty.
class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(const std::string& message = "") : std::logic_error(message) {}
};

} // namespace avatar
