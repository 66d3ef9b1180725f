/*
 * Holds integer settings in a map, loaded once at construction and served from memory afterwards.
 * Read parses the file into a scratch map and adopts it only when the whole text is good;
 * otherwise the file is moved aside. Edits mark the store through dirty_, and Flush clears that
 * mark only after the new file is in place. An empty file_ means there is nothing to write to, so
 * Flush reports success without touching the disk. Ranges live outside the stores and are applied
 * to loaded values during Read, so declare them before constructing a store.
 */
#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Both ends are inclusive, and DeclareRange keeps min <= max, which std::clamp requires.
struct KeyRange {
    int min, max;
};
// Built on the first call, so a declaration made during static initialisation still finds a
// constructed map.
std::map<std::string, KeyRange>& Ranges() {
    static std::map<std::string, KeyRange> ranges;
    return ranges;
}

}  // namespace

// The ends may come in either order: (10, 0) is kept as 0 to 10. Declaring a key again replaces
// its range, but values already held are not checked again.
void Prefs::DeclareRange(const std::string& key, int min, int max) {
    Ranges()[key] = {std::min(min, max), std::max(min, max)};
}

int Prefs::SaturatingAdd(int a, long long b) {
    // The sum is made in long long, and b is narrowed first so that the addition itself cannot
    // overflow. For a = 2147483647 and b = 5 the sum is 2147483652, returned as 2147483647.
    const long long sum =
        static_cast<long long>(a) + std::clamp<long long>(b, 2LL * INT_MIN, 2LL * INT_MAX);
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
    Read();
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    // Clamping comes before the comparison below: with a range of 0 to 100 and 100 stored, setting
    // 150 changes nothing and causes no write.
    if (auto r = Ranges().find(key); r != Ranges().end())
        value = std::clamp(value, r->second.min, r->second.max);
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    // erase returns how many entries went, so deleting an absent key causes no write.
    if (values_.erase(key) > 0) dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Prefs::Save() {
    // The write itself happens once per frame in Flush; a file that does not exist yet is made.
    std::error_code ec;
    // Edits have already set dirty_; this covers an unchanged store whose file is absent, which
    // would otherwise never be created.
    if (!file_.empty() && !fs::exists(file_, ec)) dirty_ = true;
}

void Prefs::Read() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;  // first run: defaults
    if (!fs::is_regular_file(file_, ec)) {
        // A folder (or device) of that name is not ours to move or overwrite.
        Log::Error(file_.string() + ": is " +
                   (fs::is_directory(file_, ec) ? "a directory" : "not a regular file") +
                   ", not a preferences file; preferences stay in memory for this run");
        // With no path, Flush never reaches the rename that would replace whatever has this name.
        file_.clear();
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        MoveAside("cannot be read");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parse can fail after filling some entries, so it works on a local map and values_ never
    // holds half a file.
    std::map<std::string, int> values;
    std::string reason;
    if (!Parse(text.str(), values, reason)) {
        MoveAside(reason);
        return;
    }
    values_ = std::move(values);
    DropOutOfRange();
}

// Touches no store and logs nothing; the caller decides what to do with `reason`. One bad entry
// rejects the whole text, and `values` may then hold the entries before it.
bool Prefs::Parse(const std::string& text, std::map<std::string, int>& values,
                  std::string& reason) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    values.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        const bool integral = v.is_number_integer() || v.is_number_unsigned();
        // The unsigned test must come first: 18446744073709551615 read as long long would turn
        // into -1 and pass the signed test. Numbers with a fraction part, such as 3.0, are not
        // integral and are refused too.
        if (!integral || (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) ||
            (v.is_number_integer() &&
             (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))) {
            reason = "\"" + it.key() + "\" is not an integer";
            return false;
        }
        values[it.key()] = v.get<int>();
    }
    return true;
}

void Prefs::DropOutOfRange() {
    for (auto it = values_.begin(); it != values_.end();) {
        auto r = Ranges().find(it->first);
        // Keys without a declared range are kept as they are.
        if (r == Ranges().end() || (it->second >= r->second.min && it->second <= r->second.max)) {
            ++it;
            continue;
        }
        Log::Error(file_.string() + ": \"" + it->first + "\" holds " + std::to_string(it->second) +
                   ", outside " + std::to_string(r->second.min) + " to " +
                   std::to_string(r->second.max) + "; using its default");
        // erase returns the next entry; the old iterator is no longer valid, so the loop must not
        // advance it.
        it = values_.erase(it);
        // The next Flush then writes the file without the dropped entry, so it is not reported
        // again on the next start.
        dirty_ = true;
    }
}

void Prefs::MoveAside(const std::string& reason) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(now);
    std::error_code ec;
    // A rename can replace an existing target, so a free name is sought first: a second file in
    // the same second gets "-1" after the time, the next "-2".
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    if (ec)
        Log::Error(file_.string() + ": " + reason + "; could not be moved aside (" + ec.message() +
                   "); starting from defaults");
    else
        Log::Error(file_.string() + ": " + reason + "; moved aside as " +
                   aside.filename().string() + "; starting from defaults");
    values_.clear();
}

// True also when there was nothing to do, so false always means a failed write.
bool Prefs::Flush() {
    if (!dirty_ || file_.empty()) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    // The result is not checked here: if the folder is still absent, fopen below fails and
    // supplies the error.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    // Placed beside the real file so that the rename stays within one file system.
    fs::path tmp = file_;
    tmp += ".tmp";
    // Empty means no failure so far; the rename runs only while it is still empty.
    std::string error;
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
    } else {
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The data must be on the disk before the rename makes it the preferences.
        const bool flushed = written && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
        // The && chain stops at the first call that fails, so errno still belongs to that call.
        if (!flushed) error = std::strerror(errno);
        // Closed after a failure as well, to release the handle, but an earlier error is the one
        // kept.
        if (std::fclose(f) != 0 && error.empty()) error = std::strerror(errno);
        if (error.empty() && std::rename(tmp.c_str(), file_.c_str()) != 0)
            error = std::strerror(errno);
        if (!error.empty()) std::remove(tmp.c_str());
    }
    if (!error.empty()) {
        // Flush runs every frame, so without failing_ a full disk would log a line per frame.
        if (!failing_) Log::Error(file_.string() + ": preferences not saved: " + error);
        failing_ = true;
        return false;
    }
    failing_ = false;
    dirty_ = false;
    ++writes_;
    return true;
}

}  // namespace engine
