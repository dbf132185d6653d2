#pragma once
// How the program's memory goes back to the system.
//
// Memory the program has freed stays with the allocator, which keeps the pages for
// later; after a busy screen that is a few hundred kilobytes of the process's size
// that nothing uses. ReturnFreeMemory hands those pages back: called at a calm moment
// (a new puzzle coming up), it costs about a millisecond.
//
// KeepLargeBlocksApart, called once at start, gives every block of 64 KiB or more
// (pictures' pixels, text and shape textures, the drawing lists) pages of its own,
// returned to the system the moment it is freed. Left to itself the allocator moves
// such blocks into the heap after the first one is freed, and the holes they leave
// there stay resident, a little more with every screen.
namespace engine {

void ReturnFreeMemory();
void KeepLargeBlocksApart();

}  // namespace engine
