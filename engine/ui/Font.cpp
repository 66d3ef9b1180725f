#include "engine/ui/Font.h"

namespace engine {

std::shared_ptr<Font> Font::FromFile(const std::string& file, const std::string& name) {
    auto f = std::make_shared<Font>();
    f->file = file;
    f->path = file;
    if (name.empty()) {
        const size_t slash = file.find_last_of('/');
        f->name = slash == std::string::npos ? file : file.substr(slash + 1);
    } else {
        f->name = name;
    }
    return f;
}

}  // namespace engine
