/*
 * Writes a run to a text file as it happens, reads such a file back, and lists where a replayed
 * run came out differently. RunRecorder holds one open file and takes Open, then Start, then
 * Frame, Event and Result as the run goes, and last Finish, which writes the pending frame times
 * and the end line. Recording::Read sorts the same lines by their first word into lists and
 * refuses a file without an end line or with the wrong number of frame times. CompareReplay sets
 * the recorded results and runner places against the replayed ones.
 */
#include "app/Recording.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/World.h"
#include "game/characters/CharacterController.h"

namespace app {

namespace {

const char* const kMagic = "hexway-record 1";
// More frames than any recording holds (a day at 144 fps): a bad count, not a long run.
constexpr uint64_t kMaxFrames = 24ull * 3600 * 144;

std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

const char* KindName(engine::PointerEventKind k) {
    switch (k) {
        case engine::PointerEventKind::Down:
            return "down";
        case engine::PointerEventKind::Move:
            return "move";
        case engine::PointerEventKind::Up:
            return "up";
    }
    return "move";
}

bool ParseFloat(const std::string& s, float& out) {
    // strtof stops at once on an empty word, which would pass the end check below and read as 0.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // Text left over, as in 1.5x, fails the whole word, and out keeps its old value.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseUnsigned(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps, so -1 would otherwise read as 18446744073709551615.
    if (s.empty() || s[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

std::vector<RunnerPlace> RunnerPlaces(engine::World& world) {
    std::vector<RunnerPlace> out;
    for (CharacterController* c : world.FindObjectsOfType<CharacterController>()) {
        std::string name = c->gameObject().name;
        // Read splits a runner line at white space and wants five words after the key, so "Player
        // 2" becomes Player_2.
        for (char& ch : name)
            if (ch == ' ' || ch == '\t') ch = '_';  // one word in the file
        out.push_back({name, c->transform().position()});
    }
    return out;
}

bool RunRecorder::Open(const std::string& file, std::string& error) {
    f_ = std::fopen(file.c_str(), "w");
    if (!f_) error = "--record: " + file + ": " + std::strerror(errno);
    return f_ != nullptr;
}

// Closes a file that Finish never reached. It lacks the end line, so Read rejects it.
RunRecorder::~RunRecorder() {
    if (f_) std::fclose(f_);
}

void RunRecorder::Start(uint32_t seed, const std::string& scene,
                        const std::map<std::string, int>& prefs, int width, int height) {
    if (!f_) return;
    std::fprintf(f_, "%s\nseed %u\nscene %s\n", kMagic, seed, scene.c_str());
    for (const auto& [k, v] : prefs) std::fprintf(f_, "pref %s %d\n", k.c_str(), v);
    // The size the scene is built for (frame 0): layouts and the joystick's reach follow it.
    std::fprintf(f_, "screen 0 %d %d\n", width, height);
    // Kept so that Frame writes a screen line only when the size differs from the last one
    // written.
    width_ = width, height_ = height;
}

void RunRecorder::Frame(uint64_t frame, float dt, int width, int height) {
    if (!f_) return;
    if (width != width_ || height != height_) {
        // The frames counted so far ran at the old size, so their line goes out before the new
        // size.
        FlushFrames();
        std::fprintf(f_, "screen %llu %d %d\n", static_cast<unsigned long long>(frame), width,
                     height);
        width_ = width, height_ = height;
    }
    // A run of equal frame times is one line ("frame 0x1.1111p-6 x600").
    if (pending_ > 0 && dt != pendingDt_) FlushFrames();
    // The frame is only counted here. Three frames of 0.5 s and then one of 0.25 s write "frame
    // 0x1p-1 x3" when the fourth arrives, and the fourth waits for the next flush.
    pendingDt_ = dt;
    ++pending_;
}

void RunRecorder::FlushFrames() {
    if (!f_ || pending_ == 0) return;
    if (pending_ == 1)
        std::fprintf(f_, "frame %s\n", Hex(pendingDt_).c_str());
    else
        std::fprintf(f_, "frame %s x%llu\n", Hex(pendingDt_).c_str(),
                     static_cast<unsigned long long>(pending_));
    pending_ = 0;
}

// Does not flush the pending frame times, so an event can stand in the file ahead of the line that
// covers its frame. The frame number in the event ties the two together, not the order of the
// lines.
void RunRecorder::Event(uint64_t frame, const engine::PointerEvent& e) {
    if (!f_) return;
    std::fprintf(f_, "%s %llu %s %s\n", KindName(e.kind), static_cast<unsigned long long>(frame),
                 Hex(e.position.x).c_str(), Hex(e.position.y).c_str());
}

void RunRecorder::Result(uint64_t frame, const std::string& line) {
    if (f_)
        std::fprintf(f_, "result %llu %s\n", static_cast<unsigned long long>(frame), line.c_str());
}

bool RunRecorder::Finish(uint64_t frames, const std::vector<RunnerPlace>& runners) {
    if (!f_) return false;
    FlushFrames();
    std::fprintf(f_, "end %llu\n", static_cast<unsigned long long>(frames));
    for (size_t i = 0; i < runners.size(); ++i)
        std::fprintf(f_, "runner %zu %s %s %s %s\n", i, runners[i].name.c_str(),
                     Hex(runners[i].position.x).c_str(), Hex(runners[i].position.y).c_str(),
                     Hex(runners[i].position.z).c_str());
    const bool ok = std::ferror(f_) == 0;
    // ferror tells of an earlier failed write, fclose of one in the text still buffered, so both
    // count. fclose stands first so that it runs even after an error, and f_ becomes null so that
    // the destructor does not close the file again.
    return std::fclose(std::exchange(f_, nullptr)) == 0 && ok;
}

// Adds to the lists without clearing them, so call it on a fresh Recording. After a failure the
// fields hold whatever was read before the bad line.
bool Recording::Read(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "--replay: " + file + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "--replay: " + file + ": line " + std::to_string(number) + ": " + what;
        return false;
    };
    if (!std::getline(in, line) || line != kMagic) {
        number = 1;
        return fail("not a hexway recording (it starts with \"" + std::string(kMagic) + "\")");
    }
    ++number;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        uint64_t frame = 0;
        if (key == "seed" && w.size() == 1) {
            uint64_t s = 0;
            // The parser takes 64 bits but the seed has 32: 4294967295 passes, 4294967296 fails.
            if (!ParseUnsigned(w[0], s) || s > 0xffffffffull) return fail("bad seed");
            seed = static_cast<uint32_t>(s);
        } else if (key == "scene" && w.size() == 1) {
            scene = w[0];
        } else if (key == "pref" && w.size() == 2) {
            errno = 0;
            char* end = nullptr;
            const long v = std::strtol(w[1].c_str(), &end, 10);
            // long can be wider than int, so the range is checked before the cast below.
            if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
                return fail("bad preference value");
            prefs[w[0]] = static_cast<int>(v);
        } else if (key == "screen" && w.size() == 3) {
            uint64_t wd = 0, ht = 0;
            if (!ParseUnsigned(w[0], frame) || !ParseUnsigned(w[1], wd) ||
                !ParseUnsigned(w[2], ht) || wd == 0 || ht == 0 || wd > 65536 || ht > 65536)
                return fail("bad screen size");
            screens.push_back({frame, static_cast<int>(wd), static_cast<int>(ht)});
        } else if (key == "frame" && (w.size() == 1 || w.size() == 2)) {
            float dt = 0;
            // Written as !(dt > 0) so that a NaN, which strtof can return, fails as well.
            if (!ParseFloat(w[0], dt) || !(dt > 0.0f) || dt > 1.0f) return fail("bad frame time");
            uint64_t count = 1;
            // The count is held against the room left: with 600 of the 12,441,600 frames taken,
            // x12441000 still passes. This comes before the insert below, which would otherwise
            // try to allocate whatever the file asks for.
            if (w.size() == 2 && (w[1][0] != 'x' || !ParseUnsigned(w[1].substr(1), count) ||
                                  count == 0 || count > kMaxFrames - frameTimes.size()))
                return fail("bad frame count");
            frameTimes.insert(frameTimes.end(), count, dt);
        } else if ((key == "down" || key == "move" || key == "up") && w.size() == 3) {
            Event e{0, {engine::PointerEventKind::Move, {}}};
            if (!ParseUnsigned(w[0], e.frame) || !ParseFloat(w[1], e.event.position.x) ||
                !ParseFloat(w[2], e.event.position.y))
                return fail("bad pointer event");
            e.event.kind = key == "down" ? engine::PointerEventKind::Down
                           : key == "up" ? engine::PointerEventKind::Up
                                         : engine::PointerEventKind::Move;
            events.push_back(e);
        } else if (key == "result" && w.size() >= 2) {
            // Finds the second space and keeps the rest of the line, so the spacing inside the
            // text survives: "result 3075 level 5" gives "level 5". The frame number is dropped,
            // so results are compared by text and order alone.
            const size_t at = line.find(' ', line.find(' ') + 1);
            results.push_back(line.substr(at + 1));
        } else if (key == "end" && w.size() == 1) {
            if (!ParseUnsigned(w[0], endFrames)) return fail("bad frame count");
            // Reading goes on, because the runner lines come after the end line.
            ended = true;
        } else if (key == "runner" && w.size() == 5) {
            RunnerPlace r{w[1], {}};
            if (!ParseFloat(w[2], r.position.x) || !ParseFloat(w[3], r.position.y) ||
                !ParseFloat(w[4], r.position.z))
                return fail("bad runner position");
            runners.push_back(r);
        } else if (!key.empty()) {
            // A known key with the wrong number of words also lands here, as "seed" without a
            // value does. Blank lines are skipped.
            return fail("\"" + key + "\" is not a recording line");
        }
    }
    if (!ended) return fail("the recording has no end (was the run cut short?)");
    if (frameTimes.size() != endFrames)
        return fail(std::to_string(frameTimes.size()) + " frame times for " +
                    std::to_string(endFrames) + " frames");
    return true;
}

std::vector<std::string> CompareReplay(const Recording& recorded,
                                       const std::vector<std::string>& results,
                                       const std::vector<RunnerPlace>& runners) {
    std::vector<std::string> out;
    const size_t n = std::max(recorded.results.size(), results.size());
    for (size_t i = 0; i < n; ++i) {
        // The shorter list is filled up with "(none)", so a missing or extra result shows as a
        // difference.
        const std::string a = i < recorded.results.size() ? recorded.results[i] : "(none)";
        const std::string b = i < results.size() ? results[i] : "(none)";
        if (a != b)
            out.push_back("result " + std::to_string(i + 1) + ": recorded \"" + a +
                          "\", replayed \"" + b + "\"");
    }
    if (recorded.runners.size() != runners.size()) {
        out.push_back(std::to_string(recorded.runners.size()) + " runners recorded, " +
                      std::to_string(runners.size()) + " at the end of the replay");
        // Runners are paired by index, so with unequal counts the pairs would mean nothing.
        return out;
    }
    for (size_t i = 0; i < runners.size(); ++i) {
        const RunnerPlace& a = recorded.runners[i];
        const RunnerPlace& b = runners[i];
        // Positions must be equal exactly, while the message rounds to four decimals, so the two
        // places in it can read the same.
        if (a.name != b.name || a.position != b.position) {
            char buf[256];
            std::snprintf(buf, sizeof buf,
                          "runner %zu: recorded %s at (%.4f, %.4f, %.4f), replayed %s at "
                          "(%.4f, %.4f, %.4f)",
                          i, a.name.c_str(), a.position.x, a.position.y, a.position.z,
                          b.name.c_str(), b.position.x, b.position.y, b.position.z);
            out.push_back(buf);
        }
    }
    return out;
}

}  // namespace app
