#pragma once
// Makes the runner components known by name to content.
void RegisterCharacterTypes();
