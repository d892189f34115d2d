/*
 * Guards all the channels' texts with one mutex, so messages may arrive on one thread while
 * another reads or clears them; the channel's value is the index.
 */
#include "support/catalogue_capture.h"

namespace test_support {

void CatalogueCapture::clear(catalog::MessageChannel channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_[int(channel)].clear();
}

void CatalogueCapture::send(catalog::MessageChannel channel, const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_[int(channel)] += line + "\n";
}

std::string CatalogueCapture::text(catalog::MessageChannel channel) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_[int(channel)];
}

}  // namespace test_support
