#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

namespace tovake::service {

using RandomSource = std::function<void(std::span<uint8_t>)>;

void SystemRandom(std::span<uint8_t> bytes);

// Five bits a character, from digits and the capitals that cannot be mistaken for one.
std::string RandomText(const RandomSource& random, size_t length);
inline std::string RandomSecret(const RandomSource& random) { return RandomText(random, 40); }

// What is stored in place of a ticket, a token or a custom id.
std::string HashSecret(std::string_view secret);
bool SecretsMatch(std::string_view a, std::string_view b);

// Argon2id for the length of one request. It remembers its answers, so that a transaction which is run again does not
// repeat a tenth of a second's work while it holds the database.
class Passwords {
 public:
  explicit Passwords(bool cheap) : cheap(cheap) {}

  const std::string& Hash(const std::string& password);
  bool Verify(const std::string& hash, const std::string& password);

 private:
  bool cheap;
  std::map<std::string, std::string> hashes;
  std::map<std::pair<std::string, std::string>, bool> verdicts;
};

}  // namespace tovake::service
