/*
 * Steps a list of shared tweens once per frame and drops the ones that are finished. Add files a
 * new tween in _tweens, or in _added while Update is looping, so that the list being walked keeps
 * its size. Update walks _tweens and then calls FinishUpdate, which merges _added and sweeps out
 * dead tweens and those that have joined a sequence. The _updating flag ties these together: it
 * picks the list in Add, blocks nested updates and makes Clear leave the vectors alone until the
 * loop is over.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/platform/log.h"

namespace engine {

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Main() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Add(TweenPtr tween) {
    // The null test has to come first, because the other conditions dereference the pointer.
    if (!tween || tween->_managed || tween->_parent || !tween->IsActive()) {
        Log::Error("tween manager: Add refused (no tween, already managed, in a sequence or dead)");
        return;
    }
    // Marked before the move below, which leaves `tween` empty. The mark is what makes a second
    // Add of the same tween fail, so a tween can't be listed and stepped twice.
    tween->_managed = true;
    (_updating ? _added : _tweens).push_back(std::move(tween));
}

float TweenManager::CheckedDelta(float dt, const char* what) {
    if (std::isfinite(dt) && dt >= 0) return dt;
    Log::Error(std::string("tween manager: bad ") + what + " " + std::to_string(dt) + ", using 0");
    return 0;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested call would step tweens a second time in the frame, and its FinishUpdate would reset
    // _updating and shrink _tweens under the outer loop.
    if (_updating) {
        Log::Error("tween manager: Update called from inside Update, ignored");
        return;
    }
    deltaTime = CheckedDelta(deltaTime, "deltaTime");
    unscaledDeltaTime = CheckedDelta(unscaledDeltaTime, "unscaledDeltaTime");
    _updating = true;
    try {
        // _tweens doesn't grow while updating (new ones go to _added); the copy keeps a
        // tween alive even if a callback drops every other owner.
        for (size_t i = 0; i < _tweens.size(); ++i) {
            TweenPtr tween = _tweens[i];
            // Checked per tween and not once up front, since a callback earlier in this same pass
            // may have killed this tween or put it in a sequence.
            if (tween->_parent || !tween->IsActive()) continue;
            try {
                tween->Step(tween->_unscaled ? unscaledDeltaTime : deltaTime);
            } catch (const std::exception& e) {
                Log::Exception(e, "tween callback (tween killed)");
                tween->Kill(false);
            }
        }
    } catch (...) {
        // Exceptions not derived from std::exception end the pass here, so the tweens after the
        // thrower miss this frame. Without the cleanup _updating would stay true and later calls
        // to Update would be ignored.
        FinishUpdate();
        throw;
    }
    FinishUpdate();
}

void TweenManager::FinishUpdate() {
    _updating = false;
    _tweens.insert(_tweens.end(), std::make_move_iterator(_added.begin()), std::make_move_iterator(_added.end()));
    // The move leaves null pointers behind, and the loops over _added dereference their entries
    // without a test.
    _added.clear();
    Sweep();
}

void TweenManager::Sweep() {
    std::erase_if(_tweens, [](const TweenPtr& t) { return t->_parent || !t->IsActive(); });
}

// Tweens that sit in a sequence are skipped in both loops, because their sequence controls them.
void TweenManager::Clear() {
    // Kill(false) runs no user code, so the vectors can't change under these loops.
    // While updating, the dead tweens are dropped when Update ends.
    for (auto& t : _tweens)
        if (!t->_parent) t->Kill(false);
    for (auto& t : _added)
        if (!t->_parent) t->Kill(false);
    if (!_updating) {
        _tweens.clear();
        _added.clear();
    }
}

size_t TweenManager::ActiveCount() const {
    auto live = [](const TweenPtr& t) { return !t->_parent && t->IsActive(); };
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), live) +
                               std::count_if(_added.begin(), _added.end(), live));
}

bool TweenManager::HasActive() const {
    // Stricter than the test in ActiveCount: a paused tween is still counted there but gives no
    // reason to expect a change here.
    auto running = [](const TweenPtr& t) { return !t->_parent && t->IsActive() && !t->_paused; };
    return std::any_of(_tweens.begin(), _tweens.end(), running) || std::any_of(_added.begin(), _added.end(), running);
}

// Takes the smallest wait over both lists. A tween's own answer is in its own time, so scaled ones
// are divided by timeScale: 2 seconds at scale 0.5 take 4 real seconds. At scale 0 or below scaled
// tweens stand still and are left out, which also avoids dividing by zero.
double TweenManager::QuietSeconds(float timeScale) const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto* list : {&_tweens, &_added})
        for (const TweenPtr& t : *list) {
            if (t->_parent || !t->IsActive() || t->_paused) continue;
            const double own = t->QuietSeconds();
            if (t->_unscaled)
                quiet = std::min(quiet, own);
            else if (timeScale > 0)
                quiet = std::min(quiet, own / timeScale);
        }
    return quiet;
}

}  // namespace engine
