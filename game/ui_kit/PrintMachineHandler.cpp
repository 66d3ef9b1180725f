/*
 * Turns a message into one engine log call or none, picking the log level by type and the tag by
 * colour.
 */
#include "game/ui_kit/PrintMachineHandler.h"

#include "engine/Log.h"

bool PrintMachineHandler::printON = false;

void PrintMachineHandler::Print(const std::string& message, TYPE type, COLOR color) {
    // Tested before the type, so ERROR lines are dropped too while the switch is off.
    if (!printON) return;
    if (type == TYPE::ERROR) {
        engine::Log::Error(message);
        return;
    }
    if (type != TYPE::DEBUG) return;
    switch (color) {
        case COLOR::YELLOW:
            engine::Log::Info("<color=yellow>" + message + "</color>");
            break;
        case COLOR::GREEN:
            engine::Log::Info("<color=green>" + message + "</color>");
            break;
        case COLOR::RED:
            engine::Log::Info("<color=red>" + message + "</color>");
            break;
        default:
            engine::Log::Info(message);
            break;
    }
}
