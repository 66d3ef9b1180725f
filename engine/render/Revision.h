#pragma once
// A stamp that changes whenever the data beside it changes: a renderer keeps what it uploaded
// under the stamp and uploads again only when it differs. Stamps are unique for the whole run (a
// copy takes a new one), so a new object that reuses a freed one's address never matches it.
#include <cstdint>

namespace engine {

class Revision {
public:
    Revision() : value_(Next()) {}
    Revision(const Revision&) : value_(Next()) {}
    Revision& operator=(const Revision&) {
        value_ = Next();
        return *this;
    }
    void Bump() { value_ = Next(); }
    uint64_t value() const { return value_; }

private:
    static uint64_t Next();
    uint64_t value_;
};

}  // namespace engine
