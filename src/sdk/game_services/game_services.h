#pragma once
// The game-services platform as the game talks to it: signing the local player in, the
// achievements defined at the console, and reports of an achievement's progress.
// Callbacks come back on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace sdk::game_services {

struct Achievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
};

class IGameServices {
public:
    virtual ~IGameServices() = default;
    // Makes this platform the engine's social platform.
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool success)> callback) = 0;
    virtual void LoadAchievements(std::function<void(const std::vector<Achievement>&)> callback) = 0;
    // percent 100 completes the achievement.
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool success)> callback) = 0;
};

}  // namespace sdk::game_services
