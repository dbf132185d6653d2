#include "app/app.h"

namespace app {

// The game is assembled here once it exists; until then the sample scene runs.
GameHooks MakeGameHooks() { return {}; }

}  // namespace app
