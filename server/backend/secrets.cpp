/*
 * Wraps OpenSSL's random generator, SHA-256, HMAC and constant-time comparison, turning a failed
 * generator or digest call into a std::runtime_error so that callers never receive an unfilled
 * buffer as a result.
 */
#include "server/backend/secrets.h"

#include "platform/kit/hex.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <span>
#include <stdexcept>

namespace server {

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("The secure random generator failed");
    // Two digits for each byte, so RandomHex(32) gives 64 characters.
    return kit::ToHex(std::as_bytes(std::span(raw)));
}

std::string Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    // The buffer has room for OpenSSL's largest digest; only the first `size` bytes, 32 for
    // SHA-256, are the result.
    return kit::ToHex(std::as_bytes(std::span(digest.data(), size)));
}

std::string HmacSha256(std::string_view key, std::string_view message) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &size))
        throw std::runtime_error("HMAC failed");
    return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads a.size() bytes from both views, so unequal lengths must be settled
    // first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace server
