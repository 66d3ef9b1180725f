#pragma once
// The state of reading one content file: its name for error lines, the JSON path being read, the
// problems found so far, and the object references that wait until the whole item is built.
//
// Error lines look like
//     content/levels/level_03.json: /children/4/components/Bridge/EndHandle: no object at
//     "Handles/End"
// Reading goes on after a problem so that one pass lists all of a file's problems; the caller
// abandons the item when ErrorCount() is not zero.
#include <functional>
#include <string>
#include <vector>

#include "engine/FieldTraits.h"

namespace engine {

class SceneObject;

class ContentReader {
public:
    // `file` as shown in error lines ("content/levels/level_03.json").
    explicit ContentReader(std::string file);

    const std::string& File() const { return file_; }
    // The JSON pointer of the value being read ("/children/4/components/Bridge").
    std::string Path() const;
    void PushKey(const std::string& key);
    void PushIndex(size_t index);
    void Pop();

    // One error line at the current path (or at `path`), logged at once.
    void Error(const std::string& message);
    void ErrorAt(const std::string& path, const std::string& message);
    int ErrorCount() const { return errors_; }

    // --- References to objects of the item ---------------------------------------------------
    // The objects paths start from: a template has one root, named by "" or "."; a scene has
    // several, and the first step of a path names one of them. Without roots (assets) references
    // are errors.
    void SetRoots(std::vector<SceneObject*> roots, bool scene);
    bool AcceptsReferences() const { return acceptsReferences_; }
    void AcceptReferences(bool accept) { acceptsReferences_ = accept; }
    // Waits for Resolve(); `bind` returns false when the object has no target of the wanted kind.
    void Defer(const std::string& objectPath, std::string targetType,
               std::function<bool(SceneObject&)> bind);
    // Persistent calls are checked against the target's methods once it exists.
    void DeferCall(const std::string& objectPath, std::function<void(SceneObject&)> bind);
    // Binds every waiting reference; unresolvable ones are errors at the path they were read at.
    void Resolve();
    // The object at a path, or nullptr.
    SceneObject* FindObject(const std::string& objectPath) const;

private:
    struct Pending {
        std::string jsonPath;
        std::string objectPath;
        std::string targetType;
        std::function<bool(SceneObject&)> bind;
        std::function<void(SceneObject&)> call;
    };
    std::string file_;
    std::vector<std::string> path_;
    int errors_ = 0;
    std::vector<SceneObject*> roots_;
    bool scene_ = false;
    bool acceptsReferences_ = false;
    std::vector<Pending> pending_;
};

}  // namespace engine
