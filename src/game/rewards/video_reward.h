#pragma once
// The rewarded-video success of the advertising service, heard by one reward screen
// while it is on screen: Listen when it becomes active, Stop when it goes inactive.
// The subscription is kept on the service it was made with, so a service that is
// replaced in between is still left cleanly.
#include <functional>
#include <memory>
#include <string>

namespace game {

class AdvertManager;

class VideoReward {
public:
    VideoReward() = default;
    VideoReward(const VideoReward&) = delete;
    VideoReward& operator=(const VideoReward&) = delete;
    ~VideoReward() { Stop(); }

    void Listen(std::function<void()> onSuccess);
    void Stop();

    // Whether the advertising service has a video for `placement` now.
    static bool Available(const std::string& placement);
    // Plays the video for `placement` when one is available; false (logged) otherwise.
    static bool Play(const std::string& placement);

private:
    AdvertManager* _ads = nullptr;
    std::weak_ptr<void> _adsAlive;  // the service's node, to know it still exists
};

}  // namespace game
