#pragma once
// Makes every game component known by name to content and persistent calls.
namespace game {
void RegisterGameTypes();
}
