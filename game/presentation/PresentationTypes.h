#pragma once
// Makes the scene decoration behaviours and the debug aids known by name to content.
void RegisterPresentationTypes();
