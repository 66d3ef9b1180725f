/*
 * Keeps one process-wide list of weak references to assets, in the order they were added. Readers
 * lock each entry, so assets that have died are skipped even before Add or Remove sweeps them out.
 */
#include "engine/content/Assets.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::weak_ptr<Asset>>& Loaded() {
    static std::vector<std::weak_ptr<Asset>> loaded;
    return loaded;
}
}  // namespace

void Assets::Add(const std::shared_ptr<Asset>& asset) {
    if (!asset) return;
    auto& l = Loaded();
    for (const auto& w : l)
        if (w.lock() == asset) return;
    // Drop entries of assets nobody holds any more, so the list does not grow without bound.
    l.erase(std::remove_if(l.begin(), l.end(), [](const auto& w) { return w.expired(); }), l.end());
    l.push_back(asset);
}

void Assets::Remove(const Asset* asset) {
    auto& l = Loaded();
    l.erase(std::remove_if(l.begin(), l.end(),
                           [asset](const auto& w) {
                               auto s = w.lock();
                               // The pointer is compared and not followed; dead entries go in the
                               // same pass.
                               return !s || s.get() == asset;
                           }),
            l.end());
}

std::vector<std::shared_ptr<Asset>> Assets::All() {
    std::vector<std::shared_ptr<Asset>> out;
    // The result holds strong references, so the assets live at least as long as the returned
    // vector.
    for (const auto& w : Loaded())
        if (auto s = w.lock()) out.push_back(std::move(s));
    return out;
}

void Assets::Clear() {
    Loaded().clear();
}

}  // namespace engine
