#include "sdk/game_services/local_game_services.h"

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/toast.h"

namespace sdk::game_services {

LocalGameServices::LocalGameServices(std::vector<std::string> achievementIds, engine::Node* toastParent,
                                     std::function<std::string(const std::string& id)> toastText)
    : _ids(std::move(achievementIds)), _toastParent(toastParent), _toastText(std::move(toastText)) {}

namespace {
bool Failing() { return engine::Settings::Main().GetBool("game_services_fail", false); }
}  // namespace

void LocalGameServices::Activate() { ReadFile(); }

void LocalGameServices::ReadFile() {
    if (_read) return;
    _read = true;
    const std::string path = engine::DataPath(kFileName);
    if (!engine::FileExists(path)) return;
    auto text = engine::ReadFile(path);
    nlohmann::json list = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!list.is_array()) {
        engine::Log::Error(std::string("game services: ") + kFileName + " is not a list; it starts again empty");
        return;
    }
    size_t skipped = 0;
    for (const auto& id : list) {
        if (id.is_string())
            _completed.insert(id.get<std::string>());
        else
            ++skipped;
    }
    if (skipped)
        engine::Log::Error(std::string("game services: ") + kFileName + " holds " + std::to_string(skipped) +
                           " entries that are not names; they are left out");
}

bool LocalGameServices::WriteFile() const {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& id : _completed) list.push_back(id);
    return engine::WriteFileAtomic(engine::DataPath(kFileName), list.dump());
}

void LocalGameServices::Authenticate(std::function<void(bool)> callback) {
    ReadFile();
    if (callback) callback(!Failing());
}

void LocalGameServices::LoadAchievements(std::function<void(const std::vector<Achievement>&)> callback) {
    ReadFile();
    std::vector<Achievement> out;
    for (const std::string& id : _ids) {
        const bool done = _completed.count(id) > 0;
        out.push_back({id, done ? 100.0 : 0.0, done});
    }
    if (callback) callback(out);
}

void LocalGameServices::ReportProgress(const std::string& id, double percent, std::function<void(bool)> callback) {
    ReadFile();
    bool ok = !Failing() && !id.empty();
    if (ok && percent >= 100.0 && _completed.insert(id).second) {
        if (!WriteFile()) engine::Log::Error("game services: the unlocked achievements could not be saved");
        if (_toastParent)
            engine::Toast::ShowAtTop(_toastParent, _toastText ? _toastText(id) : "Achievement unlocked: " + id,
                                     kToastTop);
    }
    if (callback) callback(ok);
}

}  // namespace sdk::game_services
