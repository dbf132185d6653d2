#pragma once
// Memory the program has freed stays with the allocator, which keeps the pages for
// later; after a busy screen that is a few hundred kilobytes of the process's size
// that nothing uses. ReturnFreeMemory hands those pages back to the system: called at
// a calm moment (a new puzzle coming up), it costs about a millisecond.
namespace engine {

void ReturnFreeMemory();

}  // namespace engine
