#pragma once

#include <exception>
#include <string>

namespace common {

// Base of the exceptions that carry a message text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A file whose contents cannot be used (thumbnail creation throws and catches it).
class FileFormatException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace common
