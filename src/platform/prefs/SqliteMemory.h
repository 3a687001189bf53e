#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// SQLite's heap, kept in recycled blocks. Every committed preference set runs a statement, and
// a statement takes and returns a handful of small blocks (cursors, registers, the in-memory
// journal of a store without a file); this build of SQLite has no per-connection lookaside to
// serve them. Installed as SQLite's allocator, this keeps the blocks SQLite returns in free
// lists by size class and hands them out again, so once play has warmed them a set asks the
// system for no memory at all.
//
// Blocks come in power-of-two classes from kSmallestBlock to kLargestPooled bytes; larger
// requests go straight to the system. Each class keeps at most kIdleBytesPerClass of idle
// blocks (at least kMinIdleBlocks blocks), returning the rest to the system, so a burst of
// work does not pin its peak. Blocks are aligned as malloc aligns them (SQLite needs 8 bytes).
// The lists are shared by every connection of every thread, behind one lock.
//
// Install() must come before SQLite's first use in the process (SQLite accepts an allocator
// only before it initialises); SqliteDatabase calls it before opening any connection. When
// something else has already used SQLite, SQLite keeps the system allocator and Install()
// returns false.
class SqliteMemory {
 public:
  static constexpr std::size_t kSmallestBlock = 16;
  static constexpr std::size_t kLargestPooled = std::size_t{64} * 1024;
  static constexpr std::size_t kIdleBytesPerClass = std::size_t{256} * 1024;
  static constexpr std::size_t kMinIdleBlocks = 8;

  // True when SQLite allocates through the pool (now or from an earlier call).
  static bool Install();
  static bool Installed();

  // How many times the pool has asked the system for memory (fresh blocks and large
  // requests): flat while SQLite only reuses what it has returned.
  static std::uint64_t SystemAllocations();

  SqliteMemory() = delete;
};

}  // namespace engine
