#pragma once
// What the game's code asks of its authored presentation, checked by --check-content: the
// animator controllers of the runners and of the UI kit hold every parameter the code sets on
// them (a missing one makes the call do nothing, and the runner or popup stands still), and the
// shipped sprite sets hold no empty entry (an empty one draws a blank where a face, a star or an
// icon belongs).
#include <string>
#include <vector>

namespace game {

// The parameters a component's code sets on an animator: name and kind ("Trigger", "Bool",
// "Float").
struct AnimatorParameterUse {
    std::string name;
    std::string kind;
};
// What the runners' code sets on every runner's animator, and on the player's after a loss.
const std::vector<AnimatorParameterUse>& RunnerAnimatorParameters();
const std::vector<AnimatorParameterUse>& PlayerAnimatorParameters();

// Adds the rules to engine::ContentRules (run by RegisterGameTypes).
void RegisterPresentationRules();

}  // namespace game
