#pragma once

// The new files of the writers not committed yet, where the code that stops the program finds
// them without taking a lock or allocating: each slot holds the name of one file, which its writer
// keeps until it has given the slot back. A writer that finds none free goes without (more
// writers at once than any front end opens).
namespace TextFile::UnfinishedFiles {

// A slot for `name`, or -1.
int claim(const char *name);
// Gives a slot back; -1 is none.
void release(int slot);
// Calls `remove` with each name in a slot, from a signal handler or another thread alike.
void forEach(void (*remove)(const char *name));

} // namespace TextFile::UnfinishedFiles
