#include "core/logger.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "tests/test_support.h"

namespace ostrel {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(Logger, WritesEveryLevelToTheLogFileWithComponentAndLevel) {
  TempDir dir;
  {
    Logger logger(dir / "logs", false);
    for (const char* level : {"trace", "debug", "info", "warn", "error"}) logger.write(level, "host", level);
  }
  const std::string text = read_file(dir / "logs/haccp-debug.log.log");
  for (const char* tag : {"[host][TRACE] trace\n", "[host][DEBUG] debug\n", "[host][INFO] info\n",
                          "[host][WARN] warn\n", "[host][ERROR] error\n"}) {
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  }
  EXPECT_TRUE(text.starts_with("[20")) << text;  // [YYYY-MM-DD][hh:mm:ss.mmmZ]
}

TEST(Logger, RestartsOnlyAFileLargerThan40000Bytes) {
  for (const std::uintmax_t size : {std::uintmax_t{40000}, std::uintmax_t{40001}}) {
    SCOPED_TRACE(size);
    TempDir dir;
    std::filesystem::create_directories(dir / "logs");
    const auto file = dir / "logs" / std::string(kLogFileName);
    write_file(file, std::string(size, 'o'));
    {
      Logger logger(dir / "logs", false);
      logger.write("info", "host", "new start");
    }
    const std::string text = read_file(file);
    const bool appended = size <= kLogRestartSize;
    EXPECT_EQ(text.starts_with(std::string(40, 'o')), appended);
    EXPECT_EQ(text.size() > size, appended);
    EXPECT_NE(text.find("new start"), std::string::npos);
  }
}

TEST(Logger, LinesFromManyThreadsStayWhole) {
  TempDir dir;
  {
    Logger logger(dir.path(), false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&logger, t] {
        for (int i = 0; i < 200; ++i)
          logger.write("debug", "thread" + std::to_string(t), std::string(50, 'x'));
      });
    }
    for (auto& thread : threads) thread.join();
  }
  std::istringstream lines(read_file(dir / std::string(kLogFileName)));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    ASSERT_TRUE(line.ends_with("] " + std::string(50, 'x'))) << line;
  }
  EXPECT_EQ(count, 800);
}

TEST(Logger, UnopenableFileIsAStartFailure) {
  TempDir dir;
  std::filesystem::create_directories(dir / "logs" / std::string(kLogFileName));  // a folder in its place
  EXPECT_THROW(Logger(dir / "logs", false), std::runtime_error);
}

}  // namespace
}  // namespace ostrel
