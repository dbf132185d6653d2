#pragma once
// The engine's process-wide state, in one list: every singleton and static the engine
// keeps for the whole process (screen, random source, current canvas, input, the
// application's pause state, settings, clock, scheduler, tweens, save writer, HTTP
// client, preference store, injected write faults and the crash point, log, system and
// audio state). A process starts with all of them fresh; ResetProcessState puts them
// back to that start, so a test that ran before leaves nothing behind. The data and
// assets folders are not in the list: whoever starts the engine sets them first.
//
// A new singleton or static in the engine gets its line in ResetProcessState.
namespace engine {

void ResetProcessState();

}  // namespace engine
