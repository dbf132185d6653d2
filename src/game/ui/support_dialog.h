#pragma once
// The support pop-up of the side menu: a short invitation to write, and a button that
// opens the player's mail program with a message to the support mailbox (setting
// "support_mail") that already carries what support needs to help: the game's version,
// the system, the device, the time and the player's account.
#include <string>

#include "game/ui/dialog.h"

namespace game {

class SupportDialog : public Dialog {
public:
    void SendEmail();
    void Close();

    // The mail's body lines (each after a line feed).
    static std::string MailBody();
    // "mailto:" address of the mail with its subject and body.
    static std::string MailAddress(const std::string& mailbox, const std::string& body);
    // Form-URL-encoding in UTF-8 with spaces as "%20" (never "+").
    static std::string EscapeURL(const std::string& url);
    // The device's IPv4 address in dotted form; "none" when it has none.
    static std::string GetLocalIPv4();
};

}  // namespace game
