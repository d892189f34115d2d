#pragma once

#include <mutex>
#include <string>

#include "catalog/catalogue_messages.h"

namespace test_support {

// Collects a catalogue's messages by channel while it lives, each line ended by a line end.
class CatalogueCapture : public catalog::CatalogueMessages {
public:
    std::string out() const { return text(catalog::MessageChannel::StandardOutput); }
    std::string err() const { return text(catalog::MessageChannel::StandardError); }
    std::string console() const { return text(catalog::MessageChannel::Console); }
    // Forgets what the channel collected.
    void clear(catalog::MessageChannel channel);

protected:
    void send(catalog::MessageChannel channel, const std::string& line) override;

private:
    std::string text(catalog::MessageChannel channel) const;

    mutable std::mutex mutex_;
    std::string texts_[3];
};

}  // namespace test_support
