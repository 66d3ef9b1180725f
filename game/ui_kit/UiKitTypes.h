#pragma once
// Makes the UI kit's components and assets known by name to content.
void RegisterUiKitTypes();
