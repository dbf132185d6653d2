#pragma once
// The one credential every request must carry ("Authorization: Basic <credential>").
// It is read from the environment or a file, never from the command line, and never
// written anywhere.
#include <array>
#include <string>

namespace cloud {

inline constexpr const char* CREDENTIAL_ENV = "QUIBBO_CLOUD_CREDENTIAL";

// The credential from `file` (its first line) when given, else from the environment.
// Throws std::runtime_error when there is none.
std::string LoadCredential(const std::string& file);

class CredentialCheck {
public:
    explicit CredentialCheck(const std::string& credential);
    // Compares in constant time: how long it takes says nothing about how much of the
    // header matched.
    bool Accepts(const std::string& authorizationHeader) const;

private:
    std::array<unsigned char, 32> _expected{};
};

}  // namespace cloud
