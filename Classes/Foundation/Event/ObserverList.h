#pragma once
// The registrations of one id, in delivery order, safe to change from inside
// its own delivery.
//
// Order rules: a local registration is appended; a server registration (one
// with a priority) goes before the first of strictly greater priority, so equal
// priorities keep registration order. Removing a target takes out each of its
// registrations by moving the last registration into the freed place.
//
// During a delivery of this list (also nested ones):
// - a removed registration is only marked, and is not called from then on;
//   the list keeps its length, so no registration is skipped or read twice;
// - an added registration waits, and is not called by this delivery;
// - when the outermost delivery returns, the marked registrations are taken
//   out by the rule above and the waiting ones added, in the order they came.

#include <cstddef>
#include <vector>

template <class Registration>
class ObserverList {
public:
    void add(const Registration& registration) {
        if (delivering_ > 0) {
            waiting_.push_back(registration);
        } else {
            insert(registration);
        }
    }

    void remove(const void* target) {
        if (delivering_ == 0) {
            takeOut([target](const Entry& e) { return e.registration.target == target; });
            return;
        }
        for (Entry& e : entries_) {
            if (e.registration.target == target) {
                e.removed = true;
                anyRemoved_ = true;
            }
        }
        std::erase_if(waiting_, [target](const Registration& r) { return r.target == target; });
    }

    template <class Call>
    void deliver(const Call& call) {
        Delivery scope(*this);
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].removed) {
                call(entries_[i].registration);
            }
        }
    }

    // Registrations that a delivery would call now, waiting ones excluded.
    size_t size() const {
        size_t live = 0;
        for (const Entry& e : entries_) {
            live += e.removed ? 0 : 1;
        }
        return live;
    }

private:
    struct Entry {
        Registration registration;
        bool removed;
    };

    struct Delivery {
        explicit Delivery(ObserverList& list) : list(list) { ++list.delivering_; }
        ~Delivery() {
            if (--list.delivering_ == 0) {
                list.settle();
            }
        }
        ObserverList& list;
    };

    void insert(const Registration& registration) {
        size_t at = entries_.size();
        if constexpr (requires { registration.priority; }) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].registration.priority > registration.priority) {
                    at = i;
                    break;
                }
            }
        }
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{registration, false});
    }

    template <class Match>
    void takeOut(const Match& match) {
        for (size_t i = 0; i < entries_.size();) {
            if (match(entries_[i])) {
                entries_[i] = entries_.back();
                entries_.pop_back();
            } else {
                ++i;
            }
        }
    }

    void settle() {
        if (anyRemoved_) {
            takeOut([](const Entry& e) { return e.removed; });
            anyRemoved_ = false;
        }
        std::vector<Registration> waiting;
        waiting.swap(waiting_);
        for (const Registration& r : waiting) {
            insert(r);
        }
    }

    std::vector<Entry> entries_;
    std::vector<Registration> waiting_;
    int delivering_ = 0;
    bool anyRemoved_ = false;
};
