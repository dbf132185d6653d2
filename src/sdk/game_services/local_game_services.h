#pragma once
// The desktop's game services: the local player is always signed in, the achievements
// are the identifiers it is given, and the completed ones are kept in
// "achievements.json" in the data directory. The first completion of each shows a short
// toast naming it ("Achievement unlocked: Newbie") at the top of its parent, below the
// height of a top bar, where no button lies; later reports of it succeed quietly.
// Setting "game_services_fail" true makes sign-in and every report fail.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "sdk/game_services/game_services.h"

namespace sdk::game_services {

class LocalGameServices : public IGameServices {
public:
    static constexpr const char* kFileName = "achievements.json";

    // The toast's top edge lies this far below its parent's top.
    static constexpr float kToastTop = 136;

    // toastParent: where the toast shows (a layer over the screens); toastText: its
    // caption for the achievement of this identifier, asked for each toast.
    LocalGameServices(std::vector<std::string> achievementIds, engine::Node* toastParent,
                      std::function<std::string(const std::string& id)> toastText);

    void Activate() override;
    void Authenticate(std::function<void(bool)> callback) override;
    void LoadAchievements(std::function<void(const std::vector<Achievement>&)> callback) override;
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> callback) override;

    const std::set<std::string>& Completed() const { return _completed; }

private:
    void ReadFile();
    bool WriteFile() const;

    std::vector<std::string> _ids;
    engine::Node* _toastParent;
    std::function<std::string(const std::string& id)> _toastText;
    std::set<std::string> _completed;
    bool _read = false;
};

}  // namespace sdk::game_services
