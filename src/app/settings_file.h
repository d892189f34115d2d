#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/settings.h"

class wxFileConfig;

namespace app {

// The user's settings in the file $XDG_CONFIG_HOME/Lumavista/settings, through the toolkit's
// file configuration: read once when made, written whole at every change (to a temporary file
// beside it, renamed when complete). A file that is missing, cannot be read or is damaged is
// left out with one line on the diagnostic console, and the defaults serve; it is replaced at
// the first change.
class SettingsFile : public common::Settings {
public:
    // The file of the user's settings folder.
    static std::string defaultPath();

    explicit SettingsFile(std::string path = defaultPath());
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    long number(const std::string& key, long fallback, long minimum, long maximum) override;
    std::string choice(const std::string& key, const std::vector<std::string>& choices,
                       const std::string& fallback) override;
    void setNumber(const std::string& key, long value) override;
    void setText(const std::string& key, const std::string& value) override;

    const std::string& path() const { return path_; }

private:
    // The file's text when it can serve; otherwise empty, with the console told why.
    std::string readText() const;
    void reportUnusable(const std::string& key, const std::string& value) const;
    void save();

    std::string path_;
    std::unique_ptr<wxFileConfig> config_;
    bool saveFailed_ = false;  // reported once
};

}  // namespace app
