#pragma once
// A typed multicast list for the static event hubs. Listeners are (object, member function) pairs
// (or plain functions); removing takes off exactly that pair. Game components do not add and
// remove by hand: Connect returns a Connection that removes its listener when released or
// destroyed (Component::Listen keeps it until the component is disabled). A raise calls the
// listeners that were subscribed when it began, in subscription order, so a handler may add or
// remove listeners (itself included) without disturbing the raise in progress.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Connection.h"

namespace engine {

template <class... Args>
class Event {
public:
    Event() = default;
    // A list is one place in memory that connections point at.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (link_) link_->list = nullptr;
    }

    // Adds the pair; the connection takes exactly this subscription off again.
    template <class C>
    [[nodiscard]] Connection Connect(C* object, void (C::*method)(Args...)) {
        Add(object, method);
        Entry& e = Mutable().back();
        e.id = ++lastId_;
        if (!link_) {
            link_ = std::make_shared<detail::ListLink>();
            link_->list = this;
            link_->disconnect = [](void* list, uint64_t id) {
                static_cast<Event*>(list)->RemoveId(id);
            };
        }
        return Connection(link_, e.id);
    }

    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Entry e;
        e.object = object;
        static_assert(sizeof(method) <= sizeof(e.method), "member function pointer too large");
        std::memcpy(e.method, &method, sizeof(method));
        e.thunk = [](void* o, const unsigned char* m, Args... args) {
            void (C::*fn)(Args...);
            std::memcpy(&fn, m, sizeof(fn));
            (static_cast<C*>(o)->*fn)(args...);
        };
        Mutable().push_back(e);
    }

    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        unsigned char key[sizeof(Entry::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveWhere(object, key);
    }

    void Add(void (*function)(Args...)) {
        Entry e;
        e.function = function;
        Mutable().push_back(e);
    }

    void Remove(void (*function)(Args...)) {
        if (!list_) return;
        for (size_t i = 0; i < list_->size(); ++i) {
            if ((*list_)[i].function == function && !(*list_)[i].object) {
                std::vector<Entry>& v = Mutable();
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    // Calls every listener subscribed at this moment. Raising with no listener does nothing.
    void Raise(Args... args) {
        if (!list_ || list_->empty()) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;
        for (const Entry& e : *snapshot) {
            if (e.function)
                e.function(args...);
            else
                e.thunk(e.object, e.method, args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    bool HasSubscribers() const { return list_ && !list_->empty(); }
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    void Clear() { list_.reset(); }

private:
    struct Entry {
        uint64_t id = 0;  // non-zero for subscriptions made through Connect
        void* object = nullptr;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        void (*thunk)(void*, const unsigned char*, Args...) = nullptr;
        void (*function)(Args...) = nullptr;
    };

    // Copy on write: a raise in progress keeps its own snapshot alive.
    std::vector<Entry>& Mutable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Entry>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Entry>>(*list_);
        return *list_;
    }

    void RemoveWhere(void* object, const unsigned char* key) {
        if (!list_) return;
        // The most recent matching subscription goes first, as with multicast delegates.
        for (size_t i = list_->size(); i-- > 0;) {
            const Entry& e = (*list_)[i];
            if (e.object == object && std::memcmp(e.method, key, sizeof(e.method)) == 0) {
                std::vector<Entry>& v = Mutable();
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    void RemoveId(uint64_t id) {
        if (!list_) return;
        for (size_t i = 0; i < list_->size(); ++i) {
            if ((*list_)[i].id == id) {
                std::vector<Entry>& v = Mutable();
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Entry>> list_;
    std::shared_ptr<detail::ListLink> link_;
    uint64_t lastId_ = 0;
};

}  // namespace engine
