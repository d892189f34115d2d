#pragma once

#include <string>
#include <vector>

namespace common {

// The user's settings as the views see them: values under keys such as "album/thumbnailSize",
// read when the program starts and kept when they change. Reading a value that is missing gives
// its default; one that is there but unusable (no number, out of range, not one of the
// choices) gives the default too, with one line on the diagnostic console.
class Settings {
public:
    virtual long number(const std::string& key, long fallback, long minimum, long maximum) = 0;
    virtual std::string choice(const std::string& key, const std::vector<std::string>& choices,
                               const std::string& fallback) = 0;
    // Keeps the value, when it differs from the one kept.
    virtual void setNumber(const std::string& key, long value) = 0;
    virtual void setText(const std::string& key, const std::string& value) = 0;

protected:
    ~Settings() = default;
};

}  // namespace common
