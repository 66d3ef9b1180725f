#pragma once
// Makes the sound, haptics and fade components and assets known by name to content.
void RegisterFeedbackTypes();
