#pragma once
// The link between a listener and a callback list (a static Event or an InspectorEvent). It
// removes its listener when it is released or destroyed, so a listener cannot outlive the object
// that holds the connection; once the list itself is gone, releasing does nothing. Components
// normally do not hold connections themselves: Component::Listen keeps them and lets them go
// when the component is disabled or destroyed.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Shared between a list and its connections; the list clears `list` when it goes away.
struct ListLink {
    void* list = nullptr;
    void (*disconnect)(void* list, uint64_t id) = nullptr;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ListLink> link, uint64_t id)
        : link_(std::move(link)), id_(id) {}
    ~Connection() { Release(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : link_(std::move(other.link_)), id_(other.id_) {
        other.link_.reset();
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Release();
            link_ = std::move(other.link_);
            id_ = other.id_;
            other.link_.reset();
        }
        return *this;
    }

    // Takes the listener off its list now (nothing when already released or the list is gone).
    void Release() {
        if (std::shared_ptr<detail::ListLink> l = link_.lock(); l && l->list)
            l->disconnect(l->list, id_);
        link_.reset();
    }
    // Still linked to a list that exists.
    bool connected() const {
        std::shared_ptr<detail::ListLink> l = link_.lock();
        return l && l->list;
    }

private:
    std::weak_ptr<detail::ListLink> link_;
    uint64_t id_ = 0;
};

}  // namespace engine
