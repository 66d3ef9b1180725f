#pragma once
// Marks the two kinds of level set (templates or scenes).
namespace Korvel::LevelManagement {

class ILevelSet {
public:
    virtual ~ILevelSet() = default;
};

}  // namespace Korvel::LevelManagement
