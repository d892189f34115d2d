/*
 * Builds the catalogue's message lines and passes them to send, which alone decides where a line
 * comes out. The public methods fix the wording and the channel, so a derived class that replaces
 * send receives finished lines. One shared object serves the whole process.
 */
#include "catalog/catalogue_messages.h"

#include <iostream>

#include "common/console.h"

namespace catalog {

namespace {

// For example, path "/photos", code 19 and text "constraint failed" give "SQL error on /photos :
// 19 (constraint failed)".
std::string insertErrorLine(const std::string& path, int code, const std::string& text) {
    return "SQL error on " + path + " : " + std::to_string(code) + " (" + text + ")";
}

}  // namespace

void CatalogueMessages::creatingCatalogue(const std::string& folder) {
    send(MessageChannel::StandardOutput, "Creating the Album DataBase in " + folder);
}

void CatalogueMessages::cannotOpen(const std::string& text) {
    send(MessageChannel::StandardOutput, "Can't open database : " + text);
}

void CatalogueMessages::albumNotInserted(const std::string& path, int code, const std::string& text) {
    send(MessageChannel::StandardError, insertErrorLine(path, code, text));
}

void CatalogueMessages::thumbnailNotInserted(const std::string& path, int code, const std::string& text) {
    send(MessageChannel::StandardError, insertErrorLine(path, code, text));
}

void CatalogueMessages::pictureNotInserted(const std::string& path, int code, const std::string& text) {
    send(MessageChannel::Console, insertErrorLine(path, code, text));
}

void CatalogueMessages::statementFailed(const std::string& text) {
    send(MessageChannel::Console, "SQL error: " + text);
}

// The plural is a bare "s", left off only for a count of 1, so row must be a singular noun that
// takes it.
void CatalogueMessages::rowsDropped(int count, const std::string& row, const std::string& lack) {
    send(MessageChannel::Console, "Dropped " + std::to_string(count) + " " + row + (count == 1 ? "" : "s") +
                                      " without " + lack + "; their pictures are indexed again");
}

// std::endl flushes after each line, so a message is out before the work goes on. The switch has
// no default: a channel added to the enum needs its own case here, or its lines vanish.
void CatalogueMessages::send(MessageChannel channel, const std::string& line) {
    switch (channel) {
        case MessageChannel::StandardOutput:
            std::cout << line << std::endl;
            break;
        case MessageChannel::StandardError:
            std::cerr << line << std::endl;
            break;
        case MessageChannel::Console:
            common::console().writeLine(line);
            break;
    }
}

CatalogueMessages& standardMessages() {
    // Built on the first call, which C++ makes thread-safe, and kept until the program ends.
    static CatalogueMessages messages;
    return messages;
}

}  // namespace catalog
