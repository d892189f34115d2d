#pragma once

#include <string>

namespace catalog {

// The three channels a catalogue message can take; they stay distinct.
enum class MessageChannel { StandardOutput, StandardError, Console };

// The catalogue's one way out for its messages: one operation per kind of message, worded here
// and sent to the channel the kind belongs to. Whoever wants the messages elsewhere (a test, a
// program of its own) derives and replaces send; the words and the channels stay the same.
class CatalogueMessages {
public:
    virtual ~CatalogueMessages() = default;

    // "Creating the Album DataBase in FOLDER", before a new catalogue file is made: standard output.
    void creatingCatalogue(const std::string& folder);
    // "Can't open database : TEXT" with SQLite's text: standard output.
    void cannotOpen(const std::string& text);
    // "SQL error on PATH : CODE (TEXT)" of an album row or a thumbnail that was not inserted:
    // standard error.
    void albumNotInserted(const std::string& path, int code, const std::string& text);
    void thumbnailNotInserted(const std::string& path, int code, const std::string& text);
    // The same of a picture row: the diagnostic console.
    void pictureNotInserted(const std::string& path, int code, const std::string& text);
    // "SQL error: TEXT" of any other statement that failed, the schema steps' included: the
    // diagnostic console.
    void statementFailed(const std::string& text);
    // "Dropped COUNT ROWs without LACK; ...", a repair made when the catalogue was opened: the
    // diagnostic console.
    void rowsDropped(int count, const std::string& row, const std::string& lack);

protected:
    // Writes one line (without its line end) to the channel: by default the standard output,
    // the standard error or the diagnostic console of common::console(). Any thread, though the
    // catalogue sends while it holds its own lock.
    virtual void send(MessageChannel channel, const std::string& line);
};

// The messages of the process: the standard streams and the diagnostic console.
CatalogueMessages& standardMessages();

}  // namespace catalog
