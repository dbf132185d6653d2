#include "engine/io/data_sync.h"

namespace engine {

// Files on disk are durable once written and fsync'ed: nothing more to do.
void SyncDataDir() {}

}  // namespace engine
