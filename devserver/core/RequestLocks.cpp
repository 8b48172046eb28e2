#include "devserver/core/RequestLocks.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace devserver {

RequestLocks::RequestLocks() {
    // Writers first: a login waits for the players' requests in flight, not for every one that comes after.
    pthread_rwlockattr_t attr;
    pthread_rwlockattr_init(&attr);
    pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    if (pthread_rwlock_init(&server_, &attr) != 0) std::abort();
    pthread_rwlockattr_destroy(&attr);
}

RequestLocks::~RequestLocks() { pthread_rwlock_destroy(&server_); }

std::mutex& RequestLocks::stripe(int userId) { return stripes_[static_cast<uint32_t>(userId) % kStripes].mutex; }

RequestLocks::Shared::Shared(RequestLocks& locks) : locks_(locks) { pthread_rwlock_rdlock(&locks_.server_); }
RequestLocks::Shared::~Shared() { pthread_rwlock_unlock(&locks_.server_); }

RequestLocks::Alone::Alone(RequestLocks& locks) : locks_(locks) { pthread_rwlock_wrlock(&locks_.server_); }
RequestLocks::Alone::~Alone() { pthread_rwlock_unlock(&locks_.server_); }

RequestLocks::Players::Players(RequestLocks& locks, int userId, int otherUserId) {
    first_ = &locks.stripe(userId);
    if (otherUserId != 0 && &locks.stripe(otherUserId) != first_) second_ = &locks.stripe(otherUserId);
    // Always in the order of the locks' addresses, whichever player sends the request.
    if (second_ && second_ < first_) std::swap(first_, second_);
    first_->lock();
    if (second_) second_->lock();
}

RequestLocks::Players::~Players() {
    if (second_) second_->unlock();
    first_->unlock();
}

} // namespace devserver
