/*
 * Draws random text, hashes secrets for storage and comparison, and makes and checks Argon2id
 * password hashes with libsodium. The functions that call the library run StartSodium first.
 * Passwords keeps its results in maps, so a repeated question costs only a lookup.
 */
#include "service/secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace tovake::service {
namespace {

void StartSodium() {
  static const bool started = sodium_init() >= 0;
  if (!started) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

void SystemRandom(std::span<uint8_t> bytes) {
  StartSodium();
  randombytes_buf(bytes.data(), bytes.size());
}

std::string RandomText(const RandomSource& random, size_t length) {
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::vector<uint8_t> bytes(length);
  random(bytes);
  std::string text;
  // The alphabet has 32 characters and 256 is a multiple of 32, so the remainder favours none:
  // byte 33 gives index 1.
  for (const uint8_t byte : bytes) text += kAlphabet[byte % kAlphabet.size()];
  return text;
}

// No salt goes in, so equal secrets give equal text, 40 hex digits, and a row can be found by its
// hash.
std::string HashSecret(std::string_view secret) {
  StartSodium();
  uint8_t hash[20];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const uint8_t*>(secret.data()), secret.size(), nullptr, 0);
  char digits[2 * sizeof hash + 1];
  return sodium_bin2hex(digits, sizeof digits, hash, sizeof hash);
}

bool SecretsMatch(std::string_view a, std::string_view b) {
  const std::string first = HashSecret(a);
  // Both hashes have 40 digits, so the constant-time comparison never meets unequal lengths.
  return sodium_memcmp(first.data(), HashSecret(b).data(), first.size()) == 0;
}

const std::string& Passwords::Hash(const std::string& password) {
  if (const auto known = hashes.find(password); known != hashes.end()) return known->second;
  StartSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                            cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::bad_alloc();
  }
  return hashes[password] = hash;
}

bool Passwords::Verify(const std::string& hash, const std::string& password) {
  StartSodium();
  const auto [verdict, isNew] = verdicts.try_emplace({hash, password});
  // A pair seen before skips this, also when its verdict was false.
  if (isNew) verdict->second = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
  return verdict->second;
}

}  // namespace tovake::service
