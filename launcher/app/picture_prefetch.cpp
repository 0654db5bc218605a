/*
 * One worker thread walks the list of pictures in order while the GUI thread asks for them by
 * name. Each entry moves from Pending through Decoding and Decoded to Taken under one mutex, and
 * whichever side finds it Pending decodes it, with the mutex released meanwhile.
 */
#include "launcher/app/picture_prefetch.h"

#include <algorithm>

namespace launcher::app {

PicturePrefetch::PicturePrefetch(const common::medium::Medium& medium, std::vector<Request> requests)
    : medium_(medium) {
    // For a name listed twice the first request stands, with its expand flag.
    for (auto& request : requests)
        if (std::none_of(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.request.dataName == request.dataName; }))
            entries_.push_back(Entry{std::move(request), State::Pending, {}, {}});
    // Started last, since the worker reads the entries at once.
    worker_ = std::thread([this] { work(); });
}

PicturePrefetch::~PicturePrefetch() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep. A decode under way still finishes before the join returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    worker_.join();
}

// The caller holds the lock, and holds it again on return. Marking the entry Decoding before
// unlocking keeps the other thread from decoding it too.
bool PicturePrefetch::decodeIfPending(Entry& entry, std::unique_lock<std::mutex>& lock) {
    if (entry.state != State::Pending)
        return false;
    entry.state = State::Decoding;
    lock.unlock();
    QImage image = entry.request.expand ? screens::decodeCdPicture(medium_, entry.request.dataName)
                                        : screens::readCdPicture(medium_, entry.request.dataName);
    lock.lock();
    entry.image = std::move(image);
    entry.state = State::Decoded;
    decoded_.notify_all();
    return true;
}

void PicturePrefetch::work() {
    std::unique_lock lock(mutex_);
    // The vector never changes size after construction, so the references hold.
    for (Entry& entry : entries_) {
        // The first entry not drawn soon stops the walk here, and the entries after it wait as
        // well, so those drawn soon belong at the front.
        if (!entry.request.expand)
            released_.wait(lock, [this] { return restReleased_ || stopping_; });
        if (stopping_)
            return;
        decodeIfPending(entry, lock);
    }
}

void PicturePrefetch::releaseRest() {
    {
        std::lock_guard lock(mutex_);
        restReleased_ = true;
    }
    released_.notify_all();
}

std::optional<screens::Picture> PicturePrefetch::take(std::string_view dataName) {
    std::unique_lock lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.request.dataName == dataName; });
    if (it == entries_.end()) {
        unlisted_.emplace_back(dataName);
        return std::nullopt;
    }
    Entry& entry = *it;
    decodeIfPending(entry, lock);
    // Passes at once unless the worker is in the middle of this picture. Taken counts too, for a
    // name asked for again.
    decoded_.wait(lock, [&] { return entry.state == State::Decoded || entry.state == State::Taken; });
    if (entry.state == State::Decoded) {
        // Every screen naming the picture shares the one copy.
        entry.picture = screens::Picture(std::move(entry.image));
        entry.image = QImage();
        entry.state = State::Taken;
    }
    return entry.picture;
}

} // namespace launcher::app
