// Global memory blocks. A fixed block's handle is its address; a movable block's handle is not,
// and GlobalLock gives the address.
#include "win32/kernel.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// size keeps the requested byte count, even 0, while bytes holds at least one byte; locks counts
// GlobalLock calls not yet matched by GlobalUnlock.
struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    SIZE_T size;
    int locks = 0;
};

struct BlockTable {
    std::mutex mutex;
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

// Allocated on first use and never deleted, so the table outlives static destruction.
BlockTable& Table() {
    static auto* table = new BlockTable;
    return *table;
}

Block* FindBlock(BlockTable& table, HGLOBAL memory) {
    auto found = table.blocks.find(memory);
    return found == table.blocks.end() ? nullptr : found->second.get();
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    auto block = std::make_unique<Block>();
    // A zero-byte request still allocates one byte, so the data pointer is non-null and distinct
    // from every other block's.
    block->bytes.reset(new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes]);
    if (!block->bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->size = bytes;
    if (flags & GMEM_ZEROINIT) {
        std::memset(block->bytes.get(), 0, bytes);
    }
    // A movable block's handle is its Block address, and a fixed block's handle is its data
    // address, so GlobalLock on a fixed handle returns the handle itself.
    HGLOBAL handle = (flags & GMEM_MOVEABLE) ? static_cast<HGLOBAL>(block.get()) : block->bytes.get();
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.blocks.emplace(handle, std::move(block));
    return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    Block* block = FindBlock(table, memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    Block* block = FindBlock(table, memory);
    if (block == nullptr || block->locks == 0) {
        return FALSE;
    }
    --block->locks;
    // TRUE means the block is still locked. After two GlobalLock calls, the first unlock returns
    // TRUE and the second returns FALSE.
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    Block* block = FindBlock(table, memory);
    return block == nullptr ? 0 : block->size;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    // Erasing destroys the Block and its bytes, so every address GlobalLock returned for it stops
    // being valid.
    if (table.blocks.erase(memory) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory; // failure returns the handle
    }
    return nullptr;
}
