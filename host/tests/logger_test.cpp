/*
 * Tests drive Logger through its constructor, which takes a folder and a flag, and through
 * write(level, component, text), then read back the log file in that folder. They check the line
 * format, whether a large existing file is kept or started over, the cutting of oversized messages
 * on a UTF-8 boundary, whole lines from several threads, a false return when the file refuses
 * data, a one-line count of records that were dropped, and a throw when the file cannot be opened.
 * Most tests close the Logger by ending its scope before they read the file.
 */
#include "core/logger.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "core/text_util.h"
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
    // Each level name is passed as both the level and the text, so every line shows whether its
    // own level was written in capitals.
    for (const char* level : {"trace", "debug", "info", "warn", "error"}) logger.write(level, "host", level);
  }
  const std::string text = read_file(dir / "logs/haccp-debug.log.log");
  // Each line is component, then level in capitals, then text, and ends in a newline.
  for (const char* tag : {"[host][TRACE] trace\n", "[host][DEBUG] debug\n", "[host][INFO] info\n",
                          "[host][WARN] warn\n", "[host][ERROR] error\n"}) {
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  }
  // Only the opening of the timestamp is checked, enough to show that every line begins with the
  // date.
  EXPECT_TRUE(text.starts_with("[20")) << text;  // [YYYY-MM-DD][hh:mm:ss.mmmZ]
}

TEST(Logger, RestartsOnlyAFileLargerThan40000Bytes) {
  // The two sizes sit on either side of kLogRestartSize: 40000 bytes is kept and appended to,
  // 40001 bytes is started over.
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
    // A file of exactly the restart size counts as small enough to keep.
    const bool appended = size <= kLogRestartSize;
    // Only the first 40 bytes are compared: a kept file still begins with the old 'o' filler, a
    // restarted one begins with the new record.
    EXPECT_EQ(text.starts_with(std::string(40, 'o')), appended);
    // A restarted file holds only the short new record, so it is smaller than the filler it
    // replaced.
    EXPECT_EQ(text.size() > size, appended);
    EXPECT_NE(text.find("new start"), std::string::npos);
  }
}

TEST(Logger, StaysWithinItsLimitWhileRunning) {
  TempDir dir;
  const auto file = dir / std::string(kLogFileName);
  // Here the folder itself is the log folder, so the file sits directly in dir.
  Logger logger(dir.path(), false);
  // Failed calls naming a 10 MB path: each record is cut, on a character boundary.
  std::string huge;
  // "é" takes two bytes in UTF-8, so huge is 10,000,000 bytes and the whole message is 10,000,051.
  for (int i = 0; i < 5'000'000; ++i) huge += "é";
  for (int i = 0; i < 20; ++i) {
    logger.write("debug", "bridge", "write_binary_file: path outside the photo folder: /" + huge);
    // The bound allows one full restart size, one cut message, and 100 bytes for the line prefix
    // and the cut marker.
    ASSERT_LE(std::filesystem::file_size(file), kLogRestartSize + kLogMessageLimit + 100);
  }
  const std::string text = read_file(file);
  // Cutting inside the two bytes of an "é" would leave an invalid byte in the file.
  EXPECT_TRUE(is_valid_utf8(text));
  std::istringstream lines(text);
  int count = 0;
  // Worked example: 51 + 3948 = 3999 bytes are kept and 9,996,052 are cut, which adds up to the
  // 10,000,051 bytes of the message.
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LT(line.size(), kLogMessageLimit + 100);
    // 51 bytes of text, then "é"s: the limit falls inside one, so 3948 bytes of them are kept.
    EXPECT_TRUE(line.ends_with("éé [… 9996052 bytes cut]")) << line.substr(line.size() - 40);
  }
  // Twenty records of about 4000 bytes pass the restart size, so the file may have restarted and
  // the exact number of lines is not fixed.
  EXPECT_GT(count, 0);

  // Past the limit a new file begins: the newest record is there, the first is gone.
  for (int i = 0; i < 100; ++i)
    logger.write("info", "host", "record " + std::to_string(i) + std::string(500, '.'));
  // A hundred records of about 510 bytes, some 51,000 bytes in all, pass the 40,000 byte restart
  // size at least once.
  const std::string restarted = read_file(file);
  // After the last restart the file holds at most the restart size plus one record of about 510
  // bytes.
  EXPECT_LE(restarted.size(), kLogRestartSize + 600);
  EXPECT_EQ(restarted.find("record 0."), std::string::npos);
  EXPECT_NE(restarted.find("record 99."), std::string::npos);
}

// Four threads each write 100 short records to one shared Logger at the same time.
TEST(Logger, LinesFromManyThreadsStayWhole) {
  TempDir dir;
  {
    Logger logger(dir.path(), false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&logger, t] {
        for (int i = 0; i < 100; ++i)  // within one file
          logger.write("debug", "thread" + std::to_string(t), std::string(50, 'x'));
      });
    }
    for (auto& thread : threads) thread.join();
  }
  std::istringstream lines(read_file(dir / std::string(kLogFileName)));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Records that got interleaved would break a line before its 50 'x' or put other text after
    // them.
    ASSERT_TRUE(line.ends_with("] " + std::string(50, 'x'))) << line;
  }
  // 4 threads times 100 records gives 400, so no record was lost or split across two lines.
  EXPECT_EQ(count, 400);
}

TEST(Logger, AFileThatTakesNoMoreRecordsNeverStopsTheCaller) {
  TempDir dir;
  std::filesystem::create_directories(dir / "logs");
  // On Linux, /dev/full accepts the open but fails every write for lack of space, so the file
  // opens and then takes nothing.
  std::filesystem::create_symlink("/dev/full", dir / "logs" / std::string(kLogFileName));
  Logger logger(dir / "logs", false);
  // write reports the failure by returning false, and it does so again on each later call instead
  // of throwing.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(logger.write("error", "host", "disk full"));
}

TEST(Logger, ARecordThatDoesNotFitIsLeftOutWholeAndCountedOnceThereIsRoomAgain) {
  TempDir dir;
  const auto file = dir / std::string(kLogFileName);
  Logger logger(dir.path(), false);
  ASSERT_TRUE(logger.write("info", "host", "before"));
  {
    // The file may grow by only 60 more bytes, which is less than the first record below needs.
    const testing::FileSizeLimit full(std::filesystem::file_size(file) + 60);  // room for part of a record
    EXPECT_FALSE(logger.write("info", "host", "lost one " + std::string(100, '.')));
    // This record is refused too, even though it is short.
    EXPECT_FALSE(logger.write("info", "host", "lost two"));
  }
  EXPECT_TRUE(logger.write("info", "host", "after"));
  std::istringstream lines(read_file(file));
  std::vector<std::string> texts;
  // Each line's text follows the "] " found after position 27, the length of the
  // "[YYYY-MM-DD][hh:mm:ss.mmmZ]" timestamp.
  for (std::string line; std::getline(lines, line);) texts.push_back(line.substr(line.find("] ", 27) + 2));
  // No part of either refused record appears. Instead, one line before "after" gives their count
  // and the system's error text.
  EXPECT_EQ(
      texts,
      (std::vector<std::string>{
          "before", "2 record(s) could not be written to this file: File too large (os error 27)", "after"}));
}

TEST(Logger, UnopenableFileIsAStartFailure) {
  TempDir dir;
  // A folder under the log file's name cannot be opened as a file.
  std::filesystem::create_directories(dir / "logs" / std::string(kLogFileName));  // a folder in its place
  // The constructor throws, so a log that cannot be opened stops the start.
  EXPECT_THROW(Logger(dir / "logs", false), std::runtime_error);
}

}  // namespace
}  // namespace ostrel
