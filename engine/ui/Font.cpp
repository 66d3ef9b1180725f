/*
 * Makes Font assets from a path: Load checks the file's first four bytes and then hands over to
 * FromFile, which does not touch the disk.
 */
#include "engine/ui/Font.h"

#include <cstring>
#include <fstream>

namespace engine {

std::shared_ptr<Font> Font::FromFile(const std::string& file, const std::string& name) {
    auto f = std::make_shared<Font>();
    f->file = file;
    f->path = file;
    if (name.empty()) {
        // Without a slash the whole path is the name; "fonts/a.ttf" gives "a.ttf".
        const size_t slash = file.find_last_of('/');
        f->name = slash == std::string::npos ? file : file.substr(slash + 1);
    } else {
        f->name = name;
    }
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open font file";
        return nullptr;
    }
    char tag[4] = {};
    in.read(tag, 4);
    static const char kTrueType[4] = {0, 1, 0, 0};
    // The count rejects files under four bytes. memcmp is needed because kTrueType contains zero
    // bytes.
    const bool ok = in.gcount() == 4 &&
                    (std::memcmp(tag, kTrueType, 4) == 0 || std::memcmp(tag, "OTTO", 4) == 0 ||
                     std::memcmp(tag, "true", 4) == 0 || std::memcmp(tag, "ttcf", 4) == 0);
    if (!ok) {
        error = "not a TrueType or OpenType font";
        return nullptr;
    }
    return FromFile(file);
}

}  // namespace engine
