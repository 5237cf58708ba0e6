/*
 * Keeps names in a fixed table of atomic pointers, where null marks a free slot.
 */
#include "textfile/unfinishedfiles.h"

#include <atomic>
#include <iterator>

namespace TextFile::UnfinishedFiles {

namespace {

std::atomic<const char *> g_slots[16];
static_assert(std::atomic<const char *>::is_always_lock_free);

} // namespace

int claim(const char *name)
{
    for (int slot = 0; slot < int(std::size(g_slots)); ++slot) {
        // Set anew for each slot, because a failed exchange overwrites it with the name it found.
        const char *empty = nullptr;
        if (g_slots[slot].compare_exchange_strong(empty, name))
            return slot;
    }
    return -1;
}

void release(int slot)
{
    if (slot >= 0)
        g_slots[slot].store(nullptr);
}

void forEach(void (*remove)(const char *name))
{
    for (const std::atomic<const char *> &slot : g_slots) {
        // Loaded once, so the pointer tested is the one passed on.
        if (const char *name = slot.load())
            remove(name);
    }
}

} // namespace TextFile::UnfinishedFiles
