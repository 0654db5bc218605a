#pragma once

#include "launcher/screens/picture_source.h"

#include <QImage>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace launcher::app {

// Decodes the CD's pictures on a second core while the screens are being built. A
// picture asked for before the worker reached it is decoded by the asker, so neither
// side waits for the other unless both want the same picture. The pictures not drawn
// soon wait for releaseRest(): until the first paint, the second core is better left to
// the display server and the first picture's fresh memory.
class PicturePrefetch : public screens::PictureSource {
  public:
    struct Request {
        std::string dataName;
        // Drawn soon: expanded to the display's format on the second core as well, and
        // decoded without waiting for releaseRest().
        bool expand = false;
    };
    // `medium` outlives the prefetch.
    PicturePrefetch(const common::medium::Medium& medium, std::vector<Request> requests);
    ~PicturePrefetch() override;
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The picture of a prefetched name (a null picture when it could not be read), or
    // nothing when the name is not on the list. GUI thread only: pixmaps live there.
    std::optional<screens::Picture> take(std::string_view dataName) override;
    // Lets the worker go on to the pictures not drawn soon.
    void releaseRest();
    // The names asked for that were not on the list, in asking order: each of them was
    // read on the spot instead of on the second core.
    const std::vector<std::string>& unlisted() const { return unlisted_; }

  private:
    enum class State { Pending, Decoding, Decoded, Taken };
    struct Entry {
        Request request;
        State state = State::Pending;
        QImage image;
        screens::Picture picture;
    };

    void work();
    // Decodes the entry if nobody has started it; true when this call did.
    bool decodeIfPending(Entry& entry, std::unique_lock<std::mutex>& lock);

    const common::medium::Medium& medium_;
    std::vector<Entry> entries_;
    std::vector<std::string> unlisted_;
    std::mutex mutex_;
    std::condition_variable decoded_;
    std::condition_variable released_;
    bool restReleased_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace launcher::app
