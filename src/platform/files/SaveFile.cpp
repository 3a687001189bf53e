/*
 * Wraps one text in a small binary record layout, takes it out again, and moves such bytes to and
 * from disk. Encode lays down a header of fixed integers, a string record and an end record;
 * Decode demands the same sequence through a ByteReader that carries the position, so the two must
 * change together. Write encodes the text itself and renames the finished file into place, while
 * ReadBytes returns raw bytes that still have to go through Decode. Failures put their cause in
 * the error string.
 */
#include "platform/files/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Least significant byte first whatever the host's byte order: 1 gives 01 00 00 00 and -1 gives
// four FF bytes.
void PutInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xffu));
}

// Seven bits a byte, lowest group first, with the top bit set while more follow: 300 becomes AC
// 02. The do-while makes a length of zero still emit its one byte.
void PutLength(std::string& out, std::uint32_t length) {
  do {
    std::uint8_t byte = length & 0x7fu;
    length >>= 7;
    if (length != 0) byte |= 0x80u;
    out.push_back(static_cast<char>(byte));
  } while (length != 0);
}

// Reads the bytes front to back; every read is checked against what is left.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return offset_; }
  std::size_t Left() const { return bytes_.size() - offset_; }

  bool Byte(std::uint8_t& value) {
    if (Left() < 1) return false;
    value = static_cast<std::uint8_t>(bytes_[offset_++]);
    return true;
  }
  bool Int32(std::int32_t& value) {
    if (Left() < 4) return false;
    std::uint32_t bits = 0;
    // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits.
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(static_cast<std::uint8_t>(bytes_[offset_ + i])) << (8 * i);
    offset_ += 4;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  // The 7-bit variable-length count: at most five bytes, within the serializer's limit.
  bool Length(std::uint32_t& value, std::string& problem) {
    // Five groups of seven bits make 35, more than a uint32_t holds, so the sum stays in 64 bits
    // until it has been compared with the limit.
    std::uint64_t total = 0;
    for (int i = 0; i < 5; ++i) {
      std::uint8_t byte = 0;
      if (!Byte(byte)) {
        problem = "the string length is cut off";
        return false;
      }
      total |= std::uint64_t(byte & 0x7fu) << (7 * i);
      if ((byte & 0x80u) == 0) {
        if (total > SaveFile::kMaxTextBytes) break;
        value = static_cast<std::uint32_t>(total);
        return true;
      }
    }
    problem = "the string length is not a valid count";
    return false;
  }
  // count must not exceed Left(), or offset_ would pass the end and Left() would wrap round to a
  // huge number; Decode compares them first.
  std::string_view Take(std::size_t count) {
    const std::string_view taken = bytes_.substr(offset_, count);
    offset_ += count;
    return taken;
  }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

std::string At(std::size_t offset, const std::string& what) {
  return "byte " + std::to_string(offset) + ": " + what;
}

bool ExpectInt(ByteReader& reader, std::int32_t expected, const char* name, std::string& error) {
  // Taken before the read, so that the message points at the field's first byte and not past it.
  const std::size_t offset = reader.Offset();
  std::int32_t value = 0;
  if (!reader.Int32(value)) {
    error = At(offset, std::string("the file ends inside the ") + name);
    return false;
  }
  if (value != expected) {
    error = At(offset, std::string("the ") + name + " is " + std::to_string(value) + ", expected " +
                           std::to_string(expected));
    return false;
  }
  return true;
}

bool ExpectRecord(ByteReader& reader, std::uint8_t expected, const char* name, std::string& error) {
  const std::size_t offset = reader.Offset();
  std::uint8_t type = 0;
  if (!reader.Byte(type)) {
    error = At(offset, std::string("the file ends before the ") + name);
    return false;
  }
  if (type != expected) {
    error = At(offset, "record type " + std::to_string(type) + " where the " + name + " (type " +
                           std::to_string(expected) + ") belongs");
    return false;
  }
  return true;
}

std::string Reason(int code) { return std::error_code(code, std::generic_category()).message(); }

}  // namespace

std::string SaveFile::Encode(std::string_view text) {
  std::string out;
  out.reserve(kHeaderSize + 1 + 4 + 5 + text.size() + 1);
  out.push_back(static_cast<char>(kHeaderRecord));
  PutInt32(out, 1);   // root id
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(static_cast<char>(kStringRecord));
  PutInt32(out, 1);  // object id
  PutLength(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
  out.push_back(static_cast<char>(kEndRecord));
  return out;
}

// The result is a view into bytes, not a copy, so the caller must keep that buffer alive and
// unchanged while using it. For the text "hi" the length count sits at byte 22, the text at 23 and
// 24, and the end record at 25.
std::optional<std::string_view> SaveFile::Decode(std::string_view bytes, std::string& error) {
  ByteReader reader(bytes);
  if (!ExpectRecord(reader, kHeaderRecord, "header record", error) ||
      !ExpectInt(reader, 1, "root id", error) || !ExpectInt(reader, -1, "header id", error) ||
      !ExpectInt(reader, 1, "major version", error) || !ExpectInt(reader, 0, "minor version", error) ||
      !ExpectRecord(reader, kStringRecord, "string record", error) ||
      !ExpectInt(reader, 1, "object id", error))
    return std::nullopt;
  const std::size_t lengthAt = reader.Offset();
  std::uint32_t length = 0;
  std::string problem;
  if (!reader.Length(length, problem)) {
    error = At(lengthAt, problem);
    return std::nullopt;
  }
  if (length > reader.Left()) {
    error = At(lengthAt, "the string claims " + std::to_string(length) + " bytes but only " +
                             std::to_string(reader.Left()) + " follow");
    return std::nullopt;
  }
  const std::string_view text = reader.Take(length);
  if (!ExpectRecord(reader, kEndRecord, "end record", error)) return std::nullopt;
  if (reader.Left() != 0) {
    error = At(reader.Offset(), std::to_string(reader.Left()) + " bytes follow the end record");
    return std::nullopt;
  }
  return text;
}

bool SaveFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
  const std::string bytes = Encode(text);
  // The temporary shares the target's folder, so the rename stays inside one file system; slot.sav
  // is first written as slot.sav.tmp.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  // O_NOFOLLOW and O_NONBLOCK: a link planted at the temporary's name is not written through,
  // and a pipe there fails at once instead of waiting for a reader.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = "could not write " + temporary.string() + ": " + Reason(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is turned into text before close and unlink, either of which could overwrite it.
      error = "could not write " + temporary.string() + ": " + Reason(errno);
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "could not write " + temporary.string() + ": " + Reason(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The old save stays at path until this point; an earlier failure has touched only the
  // temporary.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "could not replace " + path.string() + ": " + Reason(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool SaveFile::ReadBytes(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  // Plain reads into a buffer of exactly the file's size: no stream buffer, nothing else.
  // O_NONBLOCK: a pipe at the path is refused below instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = "could not read " + path.string() + ": " + Reason(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  // Only a regular file is a save, and none is longer than the format's largest text.
  constexpr off_t kLargestSave = kHeaderSize + 1 + 4 + 5 + off_t{kMaxTextBytes} + 1;
  // Checked before the resize, so that an oversized file never decides how much memory is asked
  // for. An empty file passes here and is turned down by Decode.
  if (!S_ISREG(info.st_mode) || info.st_size > kLargestSave) {
    error = "could not read " + path.string() + ": " +
            (S_ISREG(info.st_mode) ? "it is larger than any save can be" : "it is not a regular file");
    ::close(fd);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file has become shorter since fstat; a read error ends the loop too and gets
    // the same message.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  char extra = 0;
  // The loop stops at the size fstat gave, so one more byte is asked for to notice a file that has
  // grown.
  const bool grew = done == bytes.size() && ::read(fd, &extra, 1) > 0;
  ::close(fd);
  if (done != bytes.size() || grew) {
    error = "could not read " + path.string() + ": it changed while it was read";
    bytes.clear();
    return false;
  }
  return true;
}

// The explicit length of 3 keeps the zero byte in the searched set; without it the view would end
// before that byte. Two dots in a row are refused anywhere, so a..b fails while slot.sav passes.
bool SaveFile::IsSafeName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace engine
