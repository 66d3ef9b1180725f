// Every input that once made a loader crash, hang or trip a sanitizer (tests/fuzz/regressions/
// <fuzzer>/), and the shipped files the fuzzers start from, go through the fuzzers' own entry
// points: none may fail again. scripts/fuzz finds new ones.
#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The files under `dir` (recursively) whose extension is `ext` ("" for all).
std::vector<fs::path> FilesUnder(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext))
            out.push_back(e.path());
    return out;
}

TEST(FuzzRegressionTest, EveryKeptInputAndEveryShippedSeedGoesThroughItsLoader) {
    fuzz::Init();
    const fs::path root(HEXWAY_SOURCE_DIR);
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"content", ".json"}, {"wav", ".wav"}, {"png", ".png"}};
    int inputs = 0;
    for (const fuzz::Entry& target : fuzz::Targets()) {
        std::vector<fs::path> files = FilesUnder(root / "tests/fuzz/regressions" / target.name, "");
        for (const auto& [name, ext] : seeds)
            if (name == target.name)
                for (const fs::path& f : FilesUnder(root / "content", ext)) files.push_back(f);
        for (const fs::path& f : files) {
            SCOPED_TRACE(std::string(target.name) + ": " + f.string());
            const std::vector<uint8_t> bytes = Bytes(f);
            target.run(bytes.data(), bytes.size());
            ++inputs;
        }
    }
    // The seeds are there: a corpus that silently went missing would test nothing.
    EXPECT_GT(inputs, 50);
}

TEST(FuzzRegressionTest, TornAndOddInputsAreAnsweredWithoutACrash) {
    fuzz::Init();
    const std::vector<std::string> odd = {
        "",
        "{",
        "{\"objects\": [{\"template\": \"levels/parts/island\", \"overrides\": {\"x\": 1}}]}",
        "{\"type\": \"Settings\", \"StartingHexStackCardinality\": 2000000000}",
        "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x00\x00",
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\xff\xff\xff\xff\xff\xff\xff\xff",
        "<color=<size=<b><i></i></b></size></color><color=#12345678901>",
        "{\"coins\": 99999999999999999999999}",
    };
    for (const fuzz::Entry& target : fuzz::Targets())
        for (const std::string& s : odd) {
            SCOPED_TRACE(std::string(target.name) + ": " + s);
            target.run(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        }
}

}  // namespace
