/*
 * Checks that one static switch gates all printing, that debug messages come out on one line with
 * an optional colour tag, and that errors keep their plain text and go out at error level.
 */
#include "game/ui_kit/PrintMachineHandler.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

using C = PrintMachineHandler::COLOR;
using T = PrintMachineHandler::TYPE;

// The flag is static and would leak into later tests. Resetting it in the destructor also covers
// the early return of a failed ASSERT.
struct PrintOn {
    PrintOn() { PrintMachineHandler::printON = true; }
    ~PrintOn() { PrintMachineHandler::printON = false; }
};

TEST(PrintMachineHandlerTest, SilentWhilePrintIsOffErrorsIncluded) {
    ASSERT_FALSE(PrintMachineHandler::printON);  // nothing in the game turns it on
    engine::LogCapture log;
    PrintMachineHandler::Print("hello", T::DEBUG, C::RED);
    PrintMachineHandler::Print("broken", T::ERROR, C::NULL_);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PrintMachineHandlerTest, ColoursWrapTheMessageOnOneLine) {
    PrintOn on;
    struct Case {
        C color;
        const char* expected;
    };
    // NULL_ means no colour, so the text goes out without tags.
    const Case cases[] = {
        {C::NULL_, "x"},
        {C::YELLOW, "<color=yellow>x</color>"},
        {C::GREEN, "<color=green>x</color>"},
        {C::RED, "<color=red>x</color>"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        PrintMachineHandler::Print("x", T::DEBUG, c.color);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.expected);
        EXPECT_NE(log.Lines()[0].level, engine::LogLevel::Error);
    }
}

TEST(PrintMachineHandlerTest, ErrorsGoOutUnchangedAsErrorLines) {
    PrintOn on;
    engine::LogCapture log;
    PrintMachineHandler::Print("x", T::ERROR, C::RED);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "x");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // Drops the error line, so the empty check below covers the unknown type alone.
    log.Clear();
    PrintMachineHandler::Print("x", static_cast<T>(7), C::RED);  // unknown type: nothing
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
