#include "platform/storage/file_system.hpp"

#include <gtest/gtest.h>

#include "platform/storage/faulty_file_system.hpp"
#include "tests/platform/storage/temp_dir.hpp"
#include "tests/support/result_assertions.hpp"

namespace plat::storage {
namespace {

using FileSystemTest = testing::TempDirTest;

TEST_F(FileSystemTest, RealFileSystemReadsWritesRenamesAndRemoves) {
  FileSystem& fs = realFileSystem();
  const auto a = path("a.bin");
  const auto b = path("b.bin");
  std::string binary("\0\xFFzero and high bytes", 21);

  ASSERT_OK(fs.writeAll(a, bytesOf(binary)));
  EXPECT_EQ(slurp(a), binary);
  ASSERT_OK(fs.writeAll(a, bytesOf("short")));
  EXPECT_EQ(slurp(a), "short") << "a rewrite must truncate";
  const Result<Bytes> reread = fs.readAll(a);
  ASSERT_OK(reread);
  EXPECT_EQ(*reread, bytesOf("short"));
  EXPECT_FALSE(fs.readAll(path("missing.bin")));

  spit(b, "old");
  ASSERT_OK(fs.rename(a, b));
  EXPECT_FALSE(fs.exists(a));
  EXPECT_EQ(slurp(b), "short");

  ASSERT_OK(fs.remove(b));
  EXPECT_FALSE(fs.exists(b));
  EXPECT_OK(fs.remove(b)) << "removing a missing file counts as done";

  ASSERT_OK(fs.createDirectories(path("x/y/z")));
  EXPECT_TRUE(fs.exists(path("x/y/z")));
  EXPECT_OK(fs.createDirectories(path("x/y/z")));
  ASSERT_OK(fs.writeAll(path("x/y/z/f"), bytesOf("")));
  auto empty = fs.readAll(path("x/y/z/f"));
  ASSERT_OK(empty);
  EXPECT_EQ(*empty, Bytes{});
}

TEST_F(FileSystemTest, RealFileSystemNamesPathAndCauseOnFailure) {
  FileSystem& fs = realFileSystem();
  const auto missing = path("no/such/file");
  std::string error = tenring::testing::messageOf(fs.readAll(missing));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  error = tenring::testing::messageOf(fs.writeAll(missing, bytesOf("x")));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;

  error = tenring::testing::messageOf(fs.rename(missing, path("elsewhere")));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;

  spit(path("plain"), "file");
  EXPECT_FALSE(fs.createDirectories(path("plain/sub")));
  EXPECT_FALSE(fs.readAll(dir_)) << "a directory is not a readable file";
}

TEST_F(FileSystemTest, ReadFileReadsWholeFilesOfAnySizeAndStreamsToTheirEnd) {
  std::string big(std::size_t{300} * 1024, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  struct Case {
    const char* name;
    std::string contents;
  } cases[] = {{"empty", ""},
               {"short", std::string("\0\xFF"
                                     "bytes",
                                     7)},
               {"big", big}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spit(path(c.name), c.contents);
    const Result<Bytes> bytes = readFile(path(c.name));
    ASSERT_OK(bytes);
    EXPECT_EQ(*bytes, bytesOf(c.contents));
    const Result<std::string> text = readTextFile(path(c.name));
    ASSERT_OK(text);
    EXPECT_EQ(*text, c.contents);
  }
  // A file that tells no size (as /proc files do) is read until it ends.
  const Result<std::string> status = readTextFile("/proc/self/status");
  ASSERT_OK(status);
  EXPECT_NE(status->find("Name:"), std::string::npos);
  EXPECT_NE(status->find("VmRSS:"), std::string::npos) << "read beyond the first part";

  const std::string error = tenring::testing::messageOf(readFile(path("missing")));
  EXPECT_NE(error.find(path("missing").string()), std::string::npos) << error;
  EXPECT_FALSE(readTextFile(dir_)) << "a directory is not a readable file";
}

TEST_F(FileSystemTest, FaultyFileSystemFailsTheChosenCallAndCounts) {
  FaultyFileSystem fs;
  const auto f = path("f");
  fs.failNext(FileOp::Rename, 2);
  fs.failNext(FaultyFileSystem::Op::Write, 1);

  const std::string error = tenring::testing::messageOf(fs.writeAll(f, bytesOf("first")));
  EXPECT_NE(error.find("injected"), std::string::npos) << error;
  EXPECT_TRUE(fs.writeAll(f, bytesOf("second")));
  EXPECT_TRUE(fs.rename(f, path("g")));
  EXPECT_FALSE(fs.rename(path("g"), f));
  EXPECT_TRUE(fs.exists(path("g"))) << "a failed rename must not happen";
  EXPECT_TRUE(fs.rename(path("g"), f));

  EXPECT_EQ(fs.callCount(FileOp::Write), 2);
  EXPECT_EQ(fs.callCount(FileOp::Rename), 3);
  EXPECT_EQ(fs.callCount(FileOp::Read), 0);

  fs.failPath(FileOp::Read, path("./f"));
  EXPECT_FALSE(fs.readAll(f));
  EXPECT_FALSE(fs.readAll(f));
  EXPECT_FALSE(fs.readAll(path("missing-but-not-failed")));
  fs.failPath(FileOp::Remove, f);
  EXPECT_FALSE(fs.remove(f));
  EXPECT_TRUE(fs.exists(f));
  fs.clearFailures();
  EXPECT_EQ(fs.readAll(f).valueOr(Bytes{}), bytesOf("second"));
  EXPECT_EQ(fs.callCount(FileOp::Read), 4);
  fs.resetCounts();
  EXPECT_EQ(fs.callCount(FileOp::Read), 0);
}

TEST_F(FileSystemTest, FaultyWriteLeavesATornFileUnlessTold) {
  FaultyFileSystem fs;
  const auto f = path("torn");
  fs.failNext(FileOp::Write);
  EXPECT_FALSE(fs.writeAll(f, bytesOf("0123456789")));
  EXPECT_EQ(slurp(f), "01234");

  fs.setTornWrites(false);
  spit(f, "kept");
  fs.failNext(FileOp::Write);
  EXPECT_FALSE(fs.writeAll(f, bytesOf("0123456789")));
  EXPECT_EQ(slurp(f), "kept");
}

TEST_F(FileSystemTest, WriteAtomicallyReplacesTheFileAndLeavesNoTemporary) {
  const auto f = path("data.bin");
  spit(f, "old contents");
  ASSERT_OK(writeAtomically(realFileSystem(), f, bytesOf("new contents")));
  EXPECT_EQ(slurp(f), "new contents");
  EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(f)));
  EXPECT_EQ(temporaryPathFor(f), path("data.bin.tmp"));

  ASSERT_OK(writeAtomically(realFileSystem(), path("fresh.bin"), bytesOf("x")));
  EXPECT_EQ(slurp(path("fresh.bin")), "x");
}

TEST_F(FileSystemTest, WriteAtomicallyFailingAtAnyStepKeepsTheOldFile) {
  struct Case {
    const char* name;
    FileOp op;
    bool failRemoveToo;
  };
  const Case cases[] = {
      {"write of the temporary", FileOp::Write, false},
      {"rename over the file", FileOp::Rename, false},
      {"write, and the cleanup too", FileOp::Write, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = path(std::string("file-") + c.name);
    spit(f, "old contents");
    FaultyFileSystem fs;
    fs.failNext(c.op);
    if (c.failRemoveToo) fs.failNext(FileOp::Remove);

    const std::string error =
        tenring::testing::messageOf(writeAtomically(fs, f, bytesOf("new contents that are longer")));
    EXPECT_NE(error.find(f.string()), std::string::npos) << error;
    EXPECT_EQ(slurp(f), "old contents");
    EXPECT_EQ(std::filesystem::exists(temporaryPathFor(f)), c.failRemoveToo);

    // The next attempt succeeds over whatever the failed one left.
    ASSERT_OK(writeAtomically(fs, f, bytesOf("new")));
    EXPECT_EQ(slurp(f), "new");
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(f)));
  }
}

}  // namespace
}  // namespace plat::storage
