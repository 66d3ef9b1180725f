#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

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

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
    Read();
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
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
    if (!file_.empty() && !fs::exists(file_, ec)) dirty_ = true;
}

void Prefs::Read() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;  // first run: defaults
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        MoveAside("cannot be read");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception&) {
        MoveAside("not valid JSON");
        return;
    }
    if (!doc.is_object()) {
        MoveAside("not a JSON object");
        return;
    }
    std::map<std::string, int> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        const bool integral = v.is_number_integer() || v.is_number_unsigned();
        if (!integral || (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) ||
            (v.is_number_integer() &&
             (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))) {
            MoveAside("\"" + it.key() + "\" is not an integer");
            return;
        }
        values[it.key()] = v.get<int>();
    }
    values_ = std::move(values);
}

void Prefs::MoveAside(const std::string& reason) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(now);
    std::error_code ec;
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

bool Prefs::Flush() {
    if (!dirty_ || file_.empty()) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    fs::path tmp = file_;
    tmp += ".tmp";
    std::string error;
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
    } else {
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The data must be on the disk before the rename makes it the preferences.
        const bool flushed = written && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
        if (!flushed) error = std::strerror(errno);
        if (std::fclose(f) != 0 && error.empty()) error = std::strerror(errno);
        if (error.empty() && std::rename(tmp.c_str(), file_.c_str()) != 0)
            error = std::strerror(errno);
        if (!error.empty()) std::remove(tmp.c_str());
    }
    if (!error.empty()) {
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
