#include "engine/io/data_sync.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace engine {

namespace {
// The browser's files belong to one page and one thread: SQLite's file locks have
// nothing to guard there, and the browser's file layer does not honour them (every
// database would look busy). The lock-free file layer becomes the default before any
// database opens.
const bool kNoFileLocks = [] {
    if (sqlite3_vfs* vfs = sqlite3_vfs_find("unix-none")) sqlite3_vfs_register(vfs, 1);
    return true;
}();
}  // namespace

// The page (web/index.html) owns the IndexedDB mount and coalesces requests.
void SyncDataDir() {
    // JavaScript, not C++: kept out of the formatter's hands.
    // clang-format off
    EM_ASM({
        if (typeof window !== 'undefined' && window.quibboPersist) window.quibboPersist();
    });
    // clang-format on
}

}  // namespace engine
