/*
 * Keeps one process-wide environment pointer in a function-local static: null at first, replaced
 * by SetCurrent, never deleted here.
 */
#include "engine/platform/java.h"

namespace engine::java {

namespace {
Environment*& Slot() {
    static Environment* current = nullptr;
    return current;
}
}  // namespace

Environment* Environment::Current() { return Slot(); }
void Environment::SetCurrent(Environment* environment) { Slot() = environment; }

}  // namespace engine::java
