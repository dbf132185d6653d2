#pragma once
// Labels that carry an interface key and show its text in the player's language:
// `Language` for rich-text labels, `LanguageText` for plain ones. Each finds the label
// on its node when created and refreshes on every language change (also while
// inactive); with ChangeOnEnable it refreshes each time it becomes active as well.
// A label whose key is empty keeps the text it has.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

class LanguageLabel : public engine::Component {
public:
    std::string Key;
    bool ChangeOnEnable = true;
    // Put in place of "{0}" in the text (a number, mostly).
    std::string Argument;

    // Writes the text of Key into the label, unless Key is empty.
    void ChangeTo();

protected:
    explicit LanguageLabel(bool rich) : _rich(rich) {}
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    engine::Text* _text = nullptr;

private:
    bool _rich;
};

class Language : public LanguageLabel {
public:
    Language() : LanguageLabel(true) {}
};

class LanguageText : public LanguageLabel {
public:
    LanguageText() : LanguageLabel(false) {}
};

// Runs OnChange at every language change while its node lives (for texts drawn by
// others, such as the ads).
class FollowLanguage : public engine::Component {
public:
    std::function<void()> OnChange;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Gives the label on `label`'s node the key `key`: it shows the key's text now and
// after every language change.
LanguageText* Localize(engine::Text* label, const std::string& key, const std::string& argument = "");

}  // namespace game
