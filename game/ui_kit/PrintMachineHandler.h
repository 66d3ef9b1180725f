#pragma once
// The UI kit's switchable, coloured debug logger. Silent unless printON is set; nothing in the game
// sets it, so the kit's and the haptics' debug lines only appear when a developer turns them on.
#include <cstdint>
#include <string>

class PrintMachineHandler {
public:
    enum class TYPE : int32_t { DEBUG = 0, ERROR = 1 };
    // NULL_ stands for the plain colour (no tags); NULL itself is taken by the C library.
    enum class COLOR : int32_t { NULL_ = 0, YELLOW = 1, GREEN = 2, RED = 3 };

    static bool printON;

    // ERROR lines go out unchanged as engine errors; DEBUG lines get the colour's tags around them.
    static void Print(const std::string& message, TYPE type, COLOR color);
};
