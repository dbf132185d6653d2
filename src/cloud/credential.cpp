/*
 * Loads the service's credential and checks request headers against it. LoadCredential gives the
 * trimmed text; CredentialCheck puts the scheme in front and keeps only the SHA-256 digest of the
 * whole, and Accepts hashes each header it is given and compares digests. A credential that cannot
 * be loaded or hashed is thrown as an error.
 */
#include "cloud/credential.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace cloud {

namespace {

std::array<unsigned char, 32> Digest(const std::string& text) {
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    if (!EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 is not available");
    return digest;
}

std::string Trimmed(std::string text) {
    const char* blanks = " \t\r\n";
    // For text that is all blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased.
    text.erase(text.find_last_not_of(blanks) + 1);
    text.erase(0, text.find_first_not_of(blanks));
    return text;
}

}  // namespace

std::string LoadCredential(const std::string& file) {
    std::string credential;
    // A named file is final: when it cannot be read or its first line is blank, this throws and
    // the environment is not tried.
    if (!file.empty()) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read the credential file " + file);
        std::getline(in, credential);
        credential = Trimmed(credential);
        if (credential.empty()) throw std::runtime_error("the credential file " + file + " is empty");
    } else {
        const char* env = std::getenv(CREDENTIAL_ENV);
        credential = Trimmed(env ? env : "");
        if (credential.empty())
            throw std::runtime_error(std::string("no credential: set ") + CREDENTIAL_ENV +
                                     " or pass --credential-file");
    }
    return credential;
}

CredentialCheck::CredentialCheck(const std::string& credential) : _expected(Digest("Basic " + credential)) {}

bool CredentialCheck::Accepts(const std::string& authorizationHeader) const {
    // Both sides are hashed first, so the comparison runs over the same 32 bytes
    // whatever the length of what was sent.
    auto sent = Digest(authorizationHeader);
    return CRYPTO_memcmp(sent.data(), _expected.data(), sent.size()) == 0;
}

}  // namespace cloud
