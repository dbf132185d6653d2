#pragma once
// Keeps a row of labels (the hint buttons' captions) at one text size: whenever one of
// their texts changes, all take the size that the longest one shrinks to, so a short
// word does not stand out beside a long one. Labels off the screen wait until they come
// into view.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

class SameSizeLabels : public engine::Component {
public:
    std::vector<engine::Text*> Labels;
    float FontSize = 32;  // the largest size they may have

protected:
    void Update(float deltaTime) override;

private:
    std::string _seen;  // the texts last sized
};

}  // namespace game
