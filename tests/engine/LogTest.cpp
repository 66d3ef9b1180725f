// The log from more than one thread: a capture sees the lines of the thread that opened it only
// (the renderer's thread keeps its own and hands them over).
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogTest, ACaptureSeesOnlyItsOwnThreadsLines) {
    engine::LogCapture mine;
    std::vector<engine::LogLine> theirs;
    std::thread other([&theirs] {
        engine::LogCapture own;
        engine::Log::Warning("from the other thread");
        theirs = own.Lines();
    });
    engine::Log::Info("from this thread");
    other.join();
    EXPECT_TRUE(mine.Contains(engine::LogLevel::Info, "from this thread"));
    EXPECT_FALSE(mine.Contains("from the other thread"));
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(theirs[0].text, "from the other thread");
}

}  // namespace
