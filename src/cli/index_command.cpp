// index: adds a folder and all its subfolders to the catalogue, as the "New" tool does, with
// the progress on the terminal; refresh: walks the catalogue's albums again.
#include <unistd.h>
#include <wx/init.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/folder_scan.h"
#include "catalog/album.h"
#include "catalog/library.h"
#include "cli/commands.h"

namespace cli {
namespace {

constexpr int kBarWidth = 30;
constexpr uint32_t kFullPercent = 100;
// Without a terminal, a progress line each time the album passes another tenth.
constexpr uint32_t kLineStep = 10;

std::string counted(uint32_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// One line per album as it starts and as it ends; in between a bar redrawn in place on a
// terminal, or plain progress lines elsewhere. Warnings about a picture go to standard error,
// after its path. A refresh reports only the albums that have pictures to index.
class TerminalReport : public browser::BrowserCallback {
public:
    TerminalReport(const browser::Browser& indexing, bool terminal, bool onlyWork)
        : indexing_(indexing), terminal_(terminal), onlyWork_(onlyWork) {}

    catalog::FileEntry* currentEntry() const override { return nullptr; }

    void albumStarted(catalog::Album* album) override {
        before_ = indexing_.counts();
        listed_ = uint32_t(album->files.size());
        percent_ = 0;
        done_ = 0;
        silent_ = onlyWork_ && listed_ == 0;
        if (silent_) return;
        std::printf("Album %d: %s, %s\n", album->albumId, album->path.c_str(), counted(listed_, "picture").c_str());
        std::fflush(stdout);
    }

    void albumProgress(catalog::Album*, uint32_t index) override {
        uint32_t done = index + 1;
        uint32_t percent = browser::albumPercent(index, listed_);
        if (terminal_)
            drawBar(percent, done);
        else if (percent / kLineStep > percent_ / kLineStep)
            std::printf("  %3u%%  %u/%u\n", percent, done, listed_);
        percent_ = percent;
        done_ = done;
        std::fflush(stdout);
    }

    // On a terminal the bar gives way to the warning and is drawn again below it.
    void warning(const catalog::FileEntry& entry, const std::string& line) const {
        bool barShown = terminal_ && done_ > 0;
        if (barShown) std::printf("\r\033[K");
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", entry.path.c_str(), line.c_str());
        std::fflush(stderr);
        if (!barShown) return;
        drawBar(percent_, done_);
        std::fflush(stdout);
    }

    void albumFinished(catalog::Album*) override {
        if (silent_) return;
        if (terminal_ && listed_ > 0) std::printf("\r\033[K");  // the bar gives way to the totals
        const browser::BrowseCounts& now = indexing_.counts();
        std::printf("  %u indexed, %u known, %u failed", now.indexed - before_.indexed, now.known - before_.known,
                    now.failed - before_.failed);
        if (now.unstored > before_.unstored) std::printf(", %u not stored", now.unstored - before_.unstored);
        std::printf("\n");
        done_ = 0;
        std::fflush(stdout);
    }

private:
    void drawBar(uint32_t percent, uint32_t done) const {
        int filled = int(percent * kBarWidth / kFullPercent);
        std::string bar = std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), '.');
        std::printf("\r  [%s] %3u%%  %u/%u", bar.c_str(), percent, done, listed_);
    }

    const browser::Browser& indexing_;
    bool terminal_;
    bool onlyWork_;
    bool silent_ = false;  // the album in hand has nothing to index
    browser::BrowseCounts before_;
    uint32_t listed_ = 0;
    uint32_t percent_ = 0;
    uint32_t done_ = 0;  // pictures of the album reported so far
};

// The pictures that could not be indexed, each with why.
void listFailures(const std::vector<browser::PictureFailure>& failures) {
    if (failures.empty()) return;
    std::printf("Failed:\n");
    for (const browser::PictureFailure& failure : failures)
        std::printf("  %s: %s\n", failure.path.c_str(), failure.reason.c_str());
}

// The browser on the companion's catalogue, reporting on the terminal: what index and refresh
// share. Usable when ready() says so, which has then said why not on standard error.
class TerminalBrowse {
public:
    explicit TerminalBrowse(bool onlyWork) : database_(usableCatalogue(catalog::AlbumDatabase::Use::Writing)) {
        if (!database_) return;
        if (!toolkit_.IsOk()) {
            std::fprintf(stderr, "lumavista-cli: cannot start the toolkit\n");
            return;
        }
        library_ = std::make_unique<catalog::Library>(*database_);
        library_->load();
        browser_ = std::make_unique<browser::Browser>(*library_);
        report_ = std::make_unique<TerminalReport>(*browser_, isatty(STDOUT_FILENO) != 0, onlyWork);
        browser_->setWarningHandler(
            [this](const catalog::FileEntry& entry, const std::string& line) { report_->warning(entry, line); });
    }
    bool ready() const { return browser_ != nullptr; }
    catalog::Library& library() { return *library_; }
    browser::Browser& browser() { return *browser_; }
    TerminalReport& report() { return *report_; }
    // The failures, and the exit status: a failure when a catalogue write failed, which ended
    // the browse.
    int end() {
        listFailures(browser_->failures());
        const browser::StoreFailure* failure = browser_->storeFailure();
        if (!failure) return kExitSuccess;
        std::fflush(stdout);
        std::fprintf(stderr, "lumavista-cli: %s\n", browser::storeFailureText(*failure).c_str());
        return kExitFailure;
    }

private:
    catalog::AlbumDatabase* database_;
    wxInitializer toolkit_;
    std::unique_ptr<catalog::Library> library_;
    std::unique_ptr<browser::Browser> browser_;
    std::unique_ptr<TerminalReport> report_;
};

}  // namespace

int runIndex(const Arguments& arguments) {
    if (arguments.size() != 1 || arguments[0].empty()) return usageError("index");
    std::string folder = cataloguePath(arguments[0]);
    if (!browser::FolderListing(folder).isOpen()) {
        std::fprintf(stderr, "lumavista-cli: cannot list the folder \"%s\"\n", folder.c_str());
        return kExitFailure;
    }
    TerminalBrowse run(false);
    if (!run.ready()) return kExitFailure;
    run.browser().browse(run.report(), folder, nullptr);
    const browser::BrowseCounts& counts = run.browser().counts();
    std::printf("%s, %s indexed, %u known, %u failed", counted(counts.albums, "album").c_str(),
                counted(counts.indexed, "picture").c_str(), counts.known, counts.failed + counts.unreadable);
    if (counts.unstored > 0) std::printf(", %u not stored in the catalogue", counts.unstored);
    std::printf("\n");
    // A folder the catalogue had was walked again.
    if (counts.refreshed > 0) std::printf("%s\n", browser::refreshSummary(counts).c_str());
    return run.end();
}

int runRefresh(const Arguments& arguments) {
    std::vector<int32_t> ids;
    if (!parseAlbumIds(arguments, ids)) return usageError("refresh");
    TerminalBrowse run(true);
    if (!run.ready()) return kExitFailure;
    if (!hasAlbums(run.library(), ids)) return kExitFailure;
    run.browser().refresh(run.report(), ids);
    std::printf("%s\n", browser::refreshSummary(run.browser().counts()).c_str());
    return run.end();
}

}  // namespace cli
