/*
 * Turns a tap on a label into an opened web page. The label reports the identifier under the
 * tapped point, AddressOf maps it to a path, and OnMakerSite joins that to the configured site. An
 * empty string means "no address" all along this way, and the click handler logs it as an error
 * instead of opening it.
 */
#include "game/boot/sub_text_link.h"

#include <algorithm>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace game {

namespace {
std::string OnMakerSite(const char* path) {
    std::string site = engine::Settings::Main().GetString("maker_site");
    while (!site.empty() && site.back() == '/') site.pop_back();
    // Without a site the result is empty, not the bare path, so the caller can tell that there is
    // nothing to open.
    return site.empty() ? std::string() : site + path;
}
}  // namespace

std::string SubTextLink::PrivacyPolicyLink() { return OnMakerSite(kPrivacyPolicyPath); }
std::string SubTextLink::LicenseAgreementLink() { return OnMakerSite(kLicenseAgreementPath); }

std::string SubTextLink::AddressOf(const std::string& id) {
    if (id == "PP") return PrivacyPolicyLink();
    if (id == "LA") return LicenseAgreementLink();
    return {};
}

void SubTextLink::OnPointerClick(engine::Vector2 world) {
    auto* label = GetNode()->GetComponent<engine::Text>();
    if (!label) return;
    std::optional<std::string> id = label->GetLinkAt(world);
    if (!id) return;
    // The link's place among the label's links, in reading order.
    std::vector<std::string> links;
    for (const engine::RichSpan& span : engine::ParseRichText(label->GetText()))
        if (!span.link.empty() && std::find(links.begin(), links.end(), span.link) == links.end())
            links.push_back(span.link);
    // The index serves only the log line. Repeated links count once: for links LA, PP, LA the list
    // is LA, PP, and a tap on PP logs 1.
    const size_t index = std::find(links.begin(), links.end(), *id) - links.begin();
    const std::string url = AddressOf(*id);
    engine::Log::Message("URL clicked: linkInfo[" + std::to_string(index) + "].id=" + *id + "   ==>   url=" + url);
    // Both an unknown identifier and an unset site end here.
    if (url.empty()) {
        engine::Log::Error("the link \"" + *id + "\" has no address (is maker_site configured?); nothing opens");
        return;
    }
    engine::System::OpenURL(url);
}

}  // namespace game
