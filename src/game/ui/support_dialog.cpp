/*
 * Builds a support mail as a mailto address and hands it to the system to open. SendEmail takes
 * the mailbox from the settings, MailBody gathers the facts about the app, device and account as
 * plain lines, and MailAddress escapes them into the link. The text must stay unescaped until
 * MailAddress, or its percent signs would be escaped a second time.
 */
#include "game/ui/support_dialog.h"

#include <ctime>

#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "game/services/attribution_manager.h"
#include "game/state/config.h"

namespace game {

std::string SupportDialog::EscapeURL(const std::string& url) {
    // Unreserved characters stay, everything else is a %XX byte; a space would be "+"
    // in form encoding, and mail programs want "%20".
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned, so that those above 127 give table indexes from 0 to 15. The two
    // UTF-8 bytes of "é", C3 and A9, become "%C3%A9", and a line feed becomes "%0A".
    for (unsigned char c : url) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SupportDialog::GetLocalIPv4() {
    std::string address = engine::DeviceInfo::LocalIPv4();
    return address.empty() ? "none" : address;
}

namespace {
// ISO 8601 in UTC: "2026-06-15T10:00:00Z".
std::string UtcNow() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::Main().NowSeconds());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
}  // namespace

std::string SupportDialog::MailBody() {
    std::string body = "APP: Quibbo";
    body += "\nAPPVER: " + engine::DeviceInfo::AppVersion();
    body += "\nOS: " + engine::DeviceInfo::OperatingSystem();
    body += "\nDEV: " + engine::DeviceInfo::DeviceModel();
    body += "\nIP: " + GetLocalIPv4();
    body += "\nDEVICE-UUID: " + engine::DeviceInfo::DeviceUniqueIdentifier();
    // Without an attribution manager the label stays, with nothing after it.
    body += "\nADID: " + (AttributionManager::Instance ? AttributionManager::Instance->UserId() : std::string());
    body += "\nTime UTC: " + UtcNow();
    const auto& local = Config::Instance().LocalData;
    // With no local data loaded both strings are empty, and the account line reads "none".
    const std::string userId = local ? local->UserId : "";
    const std::string platform = local ? local->AuthPlatform : "";
    // The platform is put before the id only when both are known: platform "abc" with id "42"
    // gives "abc-42", and the id alone gives "42".
    if (userId.empty())
        body += "\nGAME ID: none";
    else if (!platform.empty())
        body += "\nGAME ID: " + platform + "-" + userId;
    else
        body += "\nGAME ID: " + userId;
    return body;
}

std::string SupportDialog::MailAddress(const std::string& mailbox, const std::string& body) {
    return "mailto:" + mailbox + "?subject=" + EscapeURL("QBO Feedback") + "&body=" + EscapeURL(body);
}

void SupportDialog::SendEmail() {
    const std::string mailbox = engine::Settings::Main().GetString("support_mail");
    if (mailbox.empty())
        engine::Log::Error("no support mailbox is configured (support_mail); no mail is opened");
    else
        engine::System::OpenURL(MailAddress(mailbox, MailBody()));
    // The pop-up closes in both cases, also when no mailbox is set and only the log tells of it.
    Dialog::Hide();
}

void SupportDialog::Close() { Dialog::Hide(); }

}  // namespace game
