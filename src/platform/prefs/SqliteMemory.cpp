#include "platform/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr std::size_t kClassCount =
    static_cast<std::size_t>(std::bit_width(SqliteMemory::kLargestPooled) - std::bit_width(SqliteMemory::kSmallestBlock)) + 1;
constexpr std::uint32_t kSystemBlock = 0xffffffffu;  // the class of a block too large to pool

// Sits before every block SQLite gets; its size keeps the block aligned as malloc aligns.
struct alignas(alignof(std::max_align_t)) Header {
  std::uint32_t sizeClass;
  std::uint64_t usable;  // bytes the caller may use
};

// A free block's body holds the link to the next free block of its class.
struct FreeBlock {
  FreeBlock* next;
};

constexpr std::size_t ClassSize(std::size_t sizeClass) { return SqliteMemory::kSmallestBlock << sizeClass; }

std::size_t ClassOf(std::size_t bytes) {
  const std::size_t wanted = std::max(bytes, SqliteMemory::kSmallestBlock);
  return static_cast<std::size_t>(std::bit_width(wanted - 1) - std::bit_width(SqliteMemory::kSmallestBlock - 1));
}

constexpr std::size_t IdleLimit(std::size_t sizeClass) {
  return std::max(SqliteMemory::kMinIdleBlocks, SqliteMemory::kIdleBytesPerClass / ClassSize(sizeClass));
}

// The free lists. Never destroyed: SQLite may free blocks while statics are torn down.
struct Pool {
  std::mutex lock;
  std::array<FreeBlock*, kClassCount> free{};
  std::array<std::size_t, kClassCount> idle{};
  std::atomic<std::uint64_t> systemAllocations{0};
  std::atomic<bool> installed{false};
};

Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

void* FromSystem(std::size_t usable, std::uint32_t sizeClass) {
  ++ThePool().systemAllocations;
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + usable));
  if (!header) return nullptr;
  header->sizeClass = sizeClass;
  header->usable = usable;
  return header + 1;
}

void* Allocate(int requested) {
  if (requested <= 0) return nullptr;
  const auto bytes = static_cast<std::size_t>(requested);
  if (bytes > SqliteMemory::kLargestPooled) return FromSystem(bytes, kSystemBlock);
  const std::size_t sizeClass = ClassOf(bytes);
  Pool& pool = ThePool();
  {
    std::lock_guard guard(pool.lock);
    if (FreeBlock* block = pool.free[sizeClass]) {
      pool.free[sizeClass] = block->next;
      --pool.idle[sizeClass];
      return block;
    }
  }
  return FromSystem(ClassSize(sizeClass), static_cast<std::uint32_t>(sizeClass));
}

void Release(void* block) {
  if (!block) return;
  Header* header = HeaderOf(block);
  if (header->sizeClass != kSystemBlock) {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    if (pool.idle[header->sizeClass] < IdleLimit(header->sizeClass)) {
      auto* freed = static_cast<FreeBlock*>(block);
      freed->next = pool.free[header->sizeClass];
      pool.free[header->sizeClass] = freed;
      ++pool.idle[header->sizeClass];
      return;
    }
  }
  std::free(header);
}

int UsableSize(void* block) { return block ? static_cast<int>(HeaderOf(block)->usable) : 0; }

void* Resize(void* block, int requested) {
  if (!block) return Allocate(requested);
  if (requested <= 0) {
    Release(block);
    return nullptr;
  }
  const auto bytes = static_cast<std::size_t>(requested);
  const std::size_t usable = HeaderOf(block)->usable;
  if (bytes <= usable) return block;  // it fits where it is
  void* grown = Allocate(requested);
  if (!grown) return nullptr;  // the old block stays valid, as realloc leaves it
  std::memcpy(grown, block, usable);
  Release(block);
  return grown;
}

int RoundUp(int requested) {
  if (requested <= 0) return 0;
  const auto bytes = static_cast<std::size_t>(requested);
  if (bytes > SqliteMemory::kLargestPooled) return static_cast<int>((bytes + 7) & ~std::size_t{7});
  return static_cast<int>(ClassSize(ClassOf(bytes)));
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

// As the program starts, so that no other first use of SQLite (a test's own connection, a
// benchmark's) comes before it.
[[maybe_unused]] const bool kInstalledAtStart = SqliteMemory::Install();

bool SqliteMemory::Install() {
  static const bool installed = [] {
    static const sqlite3_mem_methods methods{Allocate, Release, Resize, UsableSize, RoundUp, Init, Shutdown, nullptr};
    const bool accepted = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    ThePool().installed = accepted;
    return accepted;
  }();
  return installed;
}

bool SqliteMemory::Installed() { return ThePool().installed; }

std::uint64_t SqliteMemory::SystemAllocations() { return ThePool().systemAllocations; }

}  // namespace engine
