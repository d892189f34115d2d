#include "app/settings_file.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>

#include "common/console.h"
#include "common/paths.h"
#include "common/whole_file.h"

namespace app {

namespace {

constexpr const char* kFileName = "settings";
// Far more than the settings ever take: a larger file is no settings file.
constexpr off_t kLargestFile = 1 << 20;
constexpr const char* kDefaultsUsed = ": the defaults are used";

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Blank lines, comments, [group] headers and key=value entries: what the file configuration
// reads as it is meant. Anything else it would keep as junk, or stop the program on.
bool isSettingsLine(const std::string& line) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') return true;
    if (text[0] == '[') return text.size() > 2 && text.back() == ']' && text.find_first_of("[]", 1) == text.size() - 1;
    const size_t equals = text.find('=');
    return equals != std::string::npos && !trimmed(text.substr(0, equals)).empty();
}

// The number of the first line that is none of those, or that gives a group or a key of its
// group again (the file configuration stops on the one and warns in a message box of the
// other); 0 when every line is sound.
size_t firstDamagedLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> groups, keys;  // the keys of the group in hand
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (!isSettingsLine(line)) return number;
        const std::string entry = trimmed(line);
        if (entry.empty() || entry[0] == '#' || entry[0] == ';') continue;
        const bool group = entry[0] == '[';
        if (group) keys.clear();
        const bool repeated = group ? !groups.insert(trimmed(entry.substr(1, entry.size() - 2))).second
                                    : !keys.insert(trimmed(entry.substr(0, entry.find('=')))).second;
        if (repeated) return number;
    }
    return 0;
}

// Keeps what the toolkit says while it reads the file, which it would show in a message box at
// the next idle time.
class FirstLogMessage : public wxLog {
public:
    FirstLogMessage() : previous_(wxLog::SetActiveTarget(this)) {}
    ~FirstLogMessage() override { wxLog::SetActiveTarget(previous_); }
    FirstLogMessage(const FirstLogMessage&) = delete;
    FirstLogMessage& operator=(const FirstLogMessage&) = delete;
    const std::string& text() const { return text_; }

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        if (text_.empty()) text_ = message.utf8_string();
    }

private:
    wxLog* previous_;
    std::string text_;
};

wxString keyPath(const std::string& key) { return "/" + wxString::FromUTF8(key); }

// Why the file's bytes cannot be had, or empty with them in text.
std::string readWholeFile(const std::string& path, std::string& text) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return errno == ENOENT ? "is missing" : std::string("cannot be read: ") + std::strerror(errno);
    struct stat status;
    std::string problem;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
        problem = "is no file";
    else if (status.st_size > kLargestFile)
        problem = "is too large for a settings file";
    char buffer[4096];
    ssize_t count = 0;
    while (problem.empty() && (count = read(file, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(count));
    if (problem.empty() && count < 0) problem = std::string("cannot be read: ") + std::strerror(errno);
    close(file);
    return problem;
}

}  // namespace

std::string SettingsFile::defaultPath() { return common::settingsFolder() + "/" + kFileName; }

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {
    wxStringInputStream input(wxString::FromUTF8(readText()));
    std::string complaint;
    {
        FirstLogMessage log;
        config_ = std::make_unique<wxFileConfig>(input);
        complaint = log.text();
    }
    if (!complaint.empty()) {
        common::console().writeLine("The settings file " + path_ + " is damaged: " + complaint + kDefaultsUsed);
        wxStringInputStream nothing(wxEmptyString);
        config_ = std::make_unique<wxFileConfig>(nothing);
    }
    // A value is what the file says; "$HOME" in it stays as it is.
    config_->SetExpandEnvVars(false);
}

SettingsFile::~SettingsFile() = default;

std::string SettingsFile::readText() const {
    std::string text;
    std::string problem = readWholeFile(path_, text);
    if (problem.empty() && !text.empty() && wxString::FromUTF8(text.data(), text.size()).empty())
        problem = "is no text";
    else if (problem.empty())
        if (size_t line = firstDamagedLine(text)) problem = "is damaged at line " + std::to_string(line);
    if (problem.empty()) return text;
    common::console().writeLine("The settings file " + path_ + " " + problem + kDefaultsUsed);
    return std::string();
}

void SettingsFile::reportUnusable(const std::string& key, const std::string& value) const {
    common::console().writeLine("The setting " + key + " = \"" + value + "\" of " + path_ +
                                " cannot be used: its default is used");
}

long SettingsFile::number(const std::string& key, long fallback, long minimum, long maximum) {
    wxString text;
    if (!config_->Read(keyPath(key), &text)) return fallback;
    long value = 0;
    if (text.Trim().Trim(false).ToLong(&value) && value >= minimum && value <= maximum) return value;
    reportUnusable(key, text.utf8_string());
    return fallback;
}

std::string SettingsFile::choice(const std::string& key, const std::vector<std::string>& choices,
                                 const std::string& fallback) {
    wxString text;
    if (!config_->Read(keyPath(key), &text)) return fallback;
    const std::string value = text.utf8_string();
    for (const std::string& known : choices)
        if (known == value) return value;
    reportUnusable(key, value);
    return fallback;
}

void SettingsFile::setNumber(const std::string& key, long value) {
    long kept = 0;
    if (config_->Read(keyPath(key), &kept) && kept == value) return;
    config_->Write(keyPath(key), value);
    save();
}

void SettingsFile::setText(const std::string& key, const std::string& value) {
    wxString kept;
    if (config_->Read(keyPath(key), &kept) && kept.utf8_string() == value) return;
    config_->Write(keyPath(key), wxString::FromUTF8(value));
    save();
}

void SettingsFile::save() {
    wxStringOutputStream output;
    std::string failure;
    const size_t slash = path_.rfind('/');
    if (slash != std::string::npos && !common::makeFolders(path_.substr(0, slash)))
        failure = "its folder cannot be made";
    else if (!config_->Save(output))
        failure = "the settings could not be put together";
    const std::string text = output.GetString().utf8_string();
    if (failure.empty()) common::replaceWholeFile(path_, std::vector<unsigned char>(text.begin(), text.end()), failure);
    if (failure.empty()) {
        saveFailed_ = false;
    } else if (!saveFailed_) {
        saveFailed_ = true;
        common::console().writeLine("The settings file " + path_ + " cannot be written: " + failure);
    }
}

}  // namespace app
