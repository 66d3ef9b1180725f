#pragma once
// The device preferences store: integers by key with defaults ("level_progress", "coins", ...).
//
// Stored as one flat JSON object of key to integer, e.g. {"coins": 150, "level_progress": 3}.
// Changes are kept in memory and written by Flush(), which the frame loop calls once per frame
// and again on quit and when the app goes to the background. A write goes to a temporary file
// that is flushed to the disk and then renamed over the old one, so a crash never leaves a torn
// file and never loses more than the current frame's changes. A corrupt or unreadable file is
// reported in one error line, moved aside as prefs.json.corrupt-<unix time>, and the store
// starts from the defaults.
//
// Each key the game stores has a range (DeclareRange, once at start-up): a stored value outside
// it is reported in one error line when the file is read and dropped, so the reader gets its
// default; values set outside it are held to its ends.
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Prefs {
public:
    // In memory only (tests, or when there is no data directory).
    Prefs() = default;
    // Backed by `file`; reads it at once.
    explicit Prefs(std::filesystem::path file);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Held to the key's declared range.
    void SetInt(const std::string& key, int value);
    // The range of stored values of `key`, for every store of the process.
    static void DeclareRange(const std::string& key, int min, int max);
    // The values of a preferences file's text; false with the fault in `reason` (the fuzzer and
    // the file reader share it).
    static bool Parse(const std::string& text, std::map<std::string, int>& values,
                      std::string& reason);
    // a + b without overflow: held to [INT_MIN, INT_MAX] (stored counters saturate).
    static int SaturatingAdd(int a, long long b);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Asks for the changes to reach the disk at the end of this frame.
    void Save();

    // Writes the file when something changed since the last write. False (after one error line)
    // when the write failed; the changes stay pending and the next Flush tries again.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    // Number of completed writes (tests, benchmarks).
    int WriteCount() const { return writes_; }
    const std::map<std::string, int>& Values() const { return values_; }

private:
    void Read();
    void MoveAside(const std::string& reason);
    void DropOutOfRange();

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    bool failing_ = false;  // the last write failed (reported once until a write succeeds)
    int writes_ = 0;
};

}  // namespace engine
