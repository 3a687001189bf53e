/*
 * Checks the byte layout of a save, the refusal of damaged saves, and the file handling around
 * them. Encode wraps a text in a fixed header, a string record with a length prefix, and an end
 * byte; Decode undoes this and returns a view or an error text. Write encodes and goes through a
 * temporary named after the target plus .tmp, while ReadBytes returns the raw encoded bytes, so
 * the file tests compare against Encode's output. The expected bytes are spelled out by hand, so a
 * matching mistake in Encode and Decode would still be caught.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/SaveFile.h"
#include "support/TempFolder.h"

using engine::SaveFile;
using testing_support::TempFolder;

namespace {

// Takes ints so that values such as 0xff need no cast at the call, and appends them one by one so
// that zero bytes are kept instead of ending the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// These 17 bytes open every encoded save. The damage cases rely on two offsets in them: the header
// id starts at index 5 and the major version at index 9.
const std::string kHeader = Bytes({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0});

TEST(SaveFileLayout, SmallTextIsHeaderStringRecordAndEndByte) {
  // After the header come the record type 6, a four-byte object id of 1 with its low byte first,
  // the length 3, the text, and the end record 11.
  const std::string expected = kHeader + Bytes({6, 1, 0, 0, 0, 3}) + "{\"\"" + Bytes({11});
  // The text here is 3 bytes: {"" - only its length matters to the layout.
  EXPECT_EQ(SaveFile::Encode("{\"\""), expected);
  EXPECT_EQ(SaveFile::kHeaderSize, kHeader.size());
}

TEST(SaveFileLayout, LengthPrefixTakesSevenBitsPerByte) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // The lengths sit on both sides of the points where the prefix grows. For 300, the low seven
  // bits are 44, stored as 0xac with the continue bit set, and the remaining 2 follows as 0x02.
  const Case cases[] = {
      {0, Bytes({0})},
      {127, Bytes({0x7f})},
      {128, Bytes({0x80, 0x01})},
      {300, Bytes({0xac, 0x02})},
      {16383, Bytes({0xff, 0x7f})},
      {16384, Bytes({0x80, 0x80, 0x01})},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'a');
    const std::string file = SaveFile::Encode(text);
    // The record type and the object id take five bytes, so the prefix starts at index 22. A text
    // of 300 bytes gives a file of 22 + 2 + 300 + 1 = 325 bytes.
    const std::size_t prefixAt = kHeader.size() + 5;
    EXPECT_EQ(file.substr(prefixAt, c.prefix.size()), c.prefix) << c.length;
    EXPECT_EQ(file.size(), prefixAt + c.prefix.size() + c.length + 1) << c.length;
    EXPECT_EQ(file.front(), 0) << c.length;
    EXPECT_EQ(file.back(), 11) << c.length;
    std::string error;
    const auto decoded = SaveFile::Decode(file, error);
    ASSERT_TRUE(decoded) << c.length << ": " << error;
    EXPECT_EQ(*decoded, text);
  }
}

// Since nothing is copied, the encoded bytes must outlive the decoded text.
TEST(SaveFileLayout, DecodedTextIsAViewIntoTheBytesGiven) {
  const std::string file = SaveFile::Encode("{\"money\":5}");
  std::string error;
  const auto text = SaveFile::Decode(file, error);
  ASSERT_TRUE(text);
  EXPECT_GE(text->data(), file.data());
  EXPECT_LE(text->data() + text->size(), file.data() + file.size());
}

// Every way a file can be damaged gives one error (never a crash, never a text).
TEST(SaveFileLayout, DamagedFilesAreRefusedWithWhatIsWrong) {
  // The text is 7 bytes and its prefix one byte, so this save is 31 bytes long, with the text
  // starting at index 23.
  const std::string good = SaveFile::Encode("{\"a\":1}");
  std::string forgedLength = good;
  forgedLength[kHeader.size() + 5] = 0x7f;  // claims 127 bytes, 7 are there
  // Four bytes of 0xff fill the low 28 bits and 0x07 adds three more, giving 2147483647. The count
  // itself is accepted, so the refusal has to come from comparing it with the bytes present.
  std::string largestLength = kHeader + Bytes({6, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07}) + "{}" + Bytes({11});
  // With 0x08 as the fifth byte the value becomes 2415919103, beyond the largest signed 32-bit
  // number, and the count itself is refused.
  std::string hugeLength = kHeader + Bytes({6, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x08}) + "{}" + Bytes({11});
  // The fifth byte still has its continue bit set, which asks for a sixth; a prefix may be at most
  // five bytes long.
  std::string overlongLength = kHeader + Bytes({6, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) + Bytes({11});
  std::string wrongRecord = good;
  wrongRecord[kHeader.size()] = 5;
  std::string wrongId = good;
  wrongId[kHeader.size() + 1] = 2;
  std::string wrongHeaderId = good;
  wrongHeaderId[5] = 0;
  std::string wrongVersion = good;
  wrongVersion[9] = 2;
  std::string wrongEnd = good;
  wrongEnd.back() = 12;
  struct Case {
    const char* name;
    std::string bytes;
    const char* mentions;
  };
  // The cuts move forward through the layout. Eight bytes end inside the header id, 20 inside the
  // object id, 22 just before the length, and dropping the last 3 of 31 leaves 5 of the 7 text
  // bytes.
  const std::vector<Case> cases = {
      {"empty", "", "header record"},
      {"cut in the header", good.substr(0, 8), "header id"},
      {"cut before the string record", good.substr(0, kHeader.size()), "string record"},
      {"cut in the object id", good.substr(0, kHeader.size() + 3), "object id"},
      {"cut before the length", good.substr(0, kHeader.size() + 5), "length"},
      {"cut in the text", good.substr(0, good.size() - 3), "only"},
      {"cut before the end record", good.substr(0, good.size() - 1), "end record"},
      {"forged length", forgedLength, "claims 127"},
      {"largest length, few bytes", largestLength, "claims 2147483647"},
      {"length past the limit", hugeLength, "valid count"},
      {"length of six bytes", overlongLength, "valid count"},
      {"wrong record type", wrongRecord, "record type 5"},
      {"wrong object id", wrongId, "object id is 2"},
      {"wrong header id", wrongHeaderId, "header id"},
      {"wrong version", wrongVersion, "major version is 2"},
      {"wrong end record", wrongEnd, "record type 12"},
      {"bytes after the end", good + "x", "follow the end record"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveFile::Decode(c.bytes, error)) << c.name;
    // Matching a fragment checks that the right fault was found while leaving the rest of the
    // wording free to change.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SaveFileWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder temp;
  const auto path = temp / "slot.txt";
  std::string error;
  ASSERT_TRUE(SaveFile::Write(path, std::string(500, 'x'), error)) << error;
  // The second text is much shorter than the first, so any bytes surviving from the first save
  // would break the comparison.
  ASSERT_TRUE(SaveFile::Write(path, "{}", error)) << error;
  std::string bytes;
  ASSERT_TRUE(SaveFile::ReadBytes(path, bytes, error)) << error;
  EXPECT_EQ(bytes, SaveFile::Encode("{}"));
  EXPECT_FALSE(std::filesystem::exists(temp / "slot.txt.tmp"));
}

TEST(SaveFileWrite, AFailedWriteKeepsTheOldFile) {
  TempFolder temp;
  const auto path = temp / "slot.txt";
  std::string error;
  ASSERT_TRUE(SaveFile::Write(path, "{\"old\":1}", error));
  // The temporary cannot be made where a folder of its name stands.
  std::filesystem::create_directory(temp / "slot.txt.tmp");
  EXPECT_FALSE(SaveFile::Write(path, "{\"new\":1}", error));
  EXPECT_NE(error.find("slot.txt.tmp"), std::string::npos) << error;
  std::string bytes;
  ASSERT_TRUE(SaveFile::ReadBytes(path, bytes, error));
  EXPECT_EQ(bytes, SaveFile::Encode("{\"old\":1}"));
}

// Something other than a regular file where a save or its temporary belongs is refused at
// once, by name: never waited on (a pipe), followed (a link) or read as a save (a folder, a
// device, a sparse file longer than any save).
TEST(SaveFileRead, AnythingButASaveSizedRegularFileIsRefusedWithoutWaiting) {
  TempFolder temp;
  const auto path = temp / "slot.txt";
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* mentions;
  } cases[] = {
      {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(path); }, "not a regular file"},
      {"a device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "not a regular file"},
      {"a huge sparse file",
       [&] {
         // The braces matter: with parentheses this statement would declare a new variable called
         // path instead of creating the file. The stream closes at once, before the resize.
         std::ofstream{path};
         // The length becomes 4 GiB without that much being stored, so the size limit is tested at
         // almost no disk cost.
         std::filesystem::resize_file(path, std::uintmax_t{1} << 32);
       },
       "larger than any save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case planted. A link is removed itself, without touching the device
    // it points to.
    std::filesystem::remove_all(path);
    c.plant();
    std::string bytes, error;
    EXPECT_FALSE(SaveFile::ReadBytes(path, bytes, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
}

TEST(SaveFileWrite, ALinkOrAPipeAtTheTemporarysNameIsNotWrittenThrough) {
  TempFolder temp;
  const auto path = temp / "slot.txt";
  const auto elsewhere = temp / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep me";
  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a link", [&] { std::filesystem::create_symlink(elsewhere, temp / "slot.txt.tmp"); }},
      {"a pipe", [&] { ASSERT_EQ(mkfifo((temp / "slot.txt.tmp").c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refused write leaves the planted entry in place, so it must go before the next one can
    // be made under the same name.
    std::filesystem::remove(temp / "slot.txt.tmp");
    c.plant();
    std::string error;
    EXPECT_FALSE(SaveFile::Write(path, "{}", error));
    EXPECT_NE(error.find("slot.txt.tmp"), std::string::npos) << error;
    // No earlier write in this test succeeded, so a save appearing here would mean the refused one
    // had reached the target.
    EXPECT_FALSE(std::filesystem::exists(path));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  }
}

TEST(SaveFileNames, NamesThatCouldLeaveTheFolderAreUnsafe) {
  // Two dots are refused even inside a name, as in x..y, and a backslash is refused like a slash.
  // Single dots are accepted, including a leading one.
  for (const char* name : {"", "a/b", "a\\b", "..", "../x", "x..y", "/abs"}) EXPECT_FALSE(SaveFile::IsSafeName(name)) << name;
  // The explicit length of 3 keeps the zero byte in the string; built from the literal alone it
  // would be just "a", which would not test this rule.
  EXPECT_FALSE(SaveFile::IsSafeName(std::string("a\0b", 3)));
  for (const char* name : {"slot", "slot.1", "save_2", ".hidden"}) EXPECT_TRUE(SaveFile::IsSafeName(name)) << name;
}

}  // namespace
