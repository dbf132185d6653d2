#pragma once
// Builders of the pop-ups the side menu opens; each makes its dialog on `node` (which it
// stretches over its parent) and leaves it closed. The side menu's own builder is in
// slide_panel.h.
#include "engine/scene/node.h"

namespace game {

class LanguageDialog;
class SupportDialog;
class YoutubeDialog;
class SignoutDialog;
class MoreAppDialog;

LanguageDialog* BuildLanguageDialogLayout(engine::Node* node);
SupportDialog* BuildSupportDialogLayout(engine::Node* node);
YoutubeDialog* BuildYoutubeDialogLayout(engine::Node* node);
SignoutDialog* BuildSignoutDialogLayout(engine::Node* node);
MoreAppDialog* BuildMoreAppBackdrop(engine::Node* node);

}  // namespace game
