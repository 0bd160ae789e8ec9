/*
 * Signs players in, by a custom id or by e-mail and password, and reads and changes what an
 * account shows. Both ways of signing in end in IssueTicket, which stores a hash and hands out the
 * ticket itself. SignInWithCustomId creates accounts here; BindEmail later adds the login row that
 * SignInWithEmail looks up, so the two must normalise an address alike. A refusal by Require
 * undoes the rows an operation wrote, but not what it took with Spend.
 */
#include <algorithm>

#include "platform/text/strings.h"
#include "platform/text/utf8.h"
#include "service/guard/limits.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

constexpr size_t kPlayerIdLength = 8;

bool IsControl(char32_t c) {
  // The line and paragraph separators and the embedding and override marks are U+2028 to U+202E,
  // the isolates U+2066 to U+2069. Left in, they could break a name over lines or reorder the text
  // around it.
  const bool reordersOrBreaksText = (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || reordersOrBreaksText;
}

bool IsLine(std::string_view text, size_t minLength, size_t maxLength) {
  // Lengths count code points, not bytes: "é" in its two-byte form is one character.
  const std::u32string characters = DecodeUtf8(text);
  return characters.size() >= minLength && characters.size() <= maxLength &&
         std::ranges::none_of(characters, IsControl);
}

bool IsEmail(const std::string& text) {
  // Exactly one @ with text on both sides: "a@b" passes, "a@b@c" splits into three and fails.
  // Whether the address exists is not checked.
  const std::vector<std::string> halves = Split(text, '@');
  return IsLine(text, 3, 254) && text.find(' ') == std::string::npos && halves.size() == 2 && !halves[0].empty() &&
         !halves[1].empty();
}

wire::SignInResult IssueTicket(Call& call, const std::string& player) {
  // One statement both stamps the sign-in and fetches the entity. The result is used unchecked
  // below, so `player` must be the id of an existing account.
  const auto account =
      call.db.First("UPDATE accounts SET signed_in_at = $2 WHERE id = $1 RETURNING entity", player, call.now);
  const std::string ticket = call.NewSecret();
  // Only the hash is stored, so the table does not yield usable tickets; the caller gets the one
  // plain copy.
  call.db.Run("INSERT INTO session_tickets VALUES ($1, $2, $3)", HashSecret(ticket), player,
              call.now + limits::kTicketLifetime);
  return {player, ticket, PlayerEntity(account->Text(0))};
}

std::string CreateAccount(Call& call, const std::string& customIdHash) {
  std::string player;
  // Ids are short enough for people to type, so a random one may be in use already; it draws again
  // until one is free.
  do {
    player = RandomText(call.settings.random, kPlayerIdLength);
  } while (call.db.First("SELECT 1 FROM accounts WHERE id = $1", player));
  call.db.Run("INSERT INTO accounts (id, entity, custom_id_hash, signed_in_at) VALUES ($1, $2, $3, $4)", player,
              call.NewId(), customIdHash, call.now);
  return player;
}

}  // namespace

wire::SignInResult SignInWithCustomId(Call& call, const wire::SignInWithCustomId& request) {
  Require(IsLine(request.customId, 1, 200), ErrorCode::BadRequest, "A custom id has 1 to 200 characters.");
  const std::string hash = HashSecret(request.customId);
  // A known custom id returns before Spend, so players who come back do not use up their network's
  // allowance for new accounts.
  if (const auto account = call.db.First("SELECT id FROM accounts WHERE custom_id_hash = $1", hash)) {
    return IssueTicket(call, account->Text(0));
  }
  Require(request.createAccount, ErrorCode::InvalidCredentials, "No account has that custom id.");
  call.Spend(limits::kNewAccountsPerAddress, call.peerAddress,
             "Too many new accounts come from your network. Try again later.");
  wire::SignInResult result = IssueTicket(call, CreateAccount(call, hash));
  result.newlyCreated = true;
  return result;
}

wire::SignInResult SignInWithEmail(Call& call, const wire::SignInWithEmail& request) {
  // Taken first, so that every attempt counts, and before the costly password hashing below.
  call.Spend(limits::kPasswordSignInsPerAddress, call.peerAddress,
             "Too many sign-ins come from your network. Try again in a minute.");
  const std::string email = ToLower(Trim(request.email));
  // Hashed, because people type their password into the wrong field.
  const std::string fromAnywhere = HashSecret(email);
  // Three keys share sign_in_failures: the address alone, the address with the network peer, and
  // that pair marked as a guesser. `fromHere` is also the key in trusted_sign_ins.
  const std::string fromHere = HashSecret(email + '\n' + std::string(call.peerAddress));
  const std::string guessedHere = HashSecret(email + '\n' + std::string(call.peerAddress) + "\nguessed");
  const auto failures = [&](const std::string& key) {
    // A row past its expiry reads as no failures, so nothing has to delete it for the count to
    // lapse.
    const auto row = call.db.First("SELECT failures, last_at FROM sign_in_failures WHERE key = $1 AND expires_at > $2",
                                   key, call.now);
    return row ? std::pair(row->Int(0), row->Integer(1)) : std::pair(0, int64_t{0});
  };
  Require(failures(fromHere).first < limits::kFailuresPerAddress, ErrorCode::TooManyAttempts,
          "Too many attempts. Try again in a few minutes.");
  const auto [failuresEverywhere, lastFailure] = failures(fromAnywhere);
  // The slowed attempts are for the addresses that have guessed wrong before: an address that never did, as the
  // owner's new one, is not made to queue behind a crowd of guessers.
  const bool isSlowed =
      failuresEverywhere >= limits::kFailuresBeforeSlowing && call.now - lastFailure < limits::kSlowedInterval;
  // While an account is slowed, a peer is refused only if it has guessed wrong here before and has
  // no unexpired successful sign-in. A new peer gets through, and so does one with both a wrong
  // guess and a remembered success.
  Require(
      !isSlowed ||
          !call.db.First("SELECT 1 FROM sign_in_failures WHERE key = $1 AND expires_at > $2", guessedHere, call.now) ||
          call.db.First("SELECT 1 FROM trusted_sign_ins WHERE key = $1 AND expires_at > $2", fromHere, call.now),
      ErrorCode::TooManyAttempts, "Too many attempts on this account. Try again in a few seconds.");

  const auto login = call.db.First("SELECT player, password_hash FROM logins WHERE email = $1", email);
  if (!login) {
    call.passwords.Hash(request.password);  // so that an unknown address takes as long as a wrong password
  } else if (call.passwords.Verify(login->Text(1), request.password)) {
    // A success clears this peer's count alone. The count from everywhere stays, so the owner
    // signing in does not lift the slowing for guessers elsewhere.
    call.db.Run("DELETE FROM sign_in_failures WHERE key = $1", fromHere);
    call.db.Run("INSERT INTO trusted_sign_ins VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET expires_at = $2",
                fromHere, call.now + limits::kTrustedAddressMemory);
    return IssueTicket(call, login->Text(0));
  }
  // An unknown address is counted just like a wrong password. An unexpired row goes from 2 to 3,
  // while an expired one starts again at 1; either way the expiry moves on from now.
  for (const std::string& key : {fromHere, fromAnywhere}) {
    call.db.Run(
        "INSERT INTO sign_in_failures VALUES ($1, 1, $2, $3) ON CONFLICT (key) DO UPDATE SET "
        "failures = CASE WHEN sign_in_failures.expires_at > $2 THEN sign_in_failures.failures + 1 ELSE 1 END, "
        "last_at = $2, expires_at = $3",
        key, call.now, call.now + limits::kFailureMemory);
  }
  // Only the presence of this row is read, so its count stays at 1. It has its own lifetime, and a
  // later success does not remove it.
  call.db.Run(
      "INSERT INTO sign_in_failures VALUES ($1, 1, $2, $3) ON CONFLICT (key) DO UPDATE SET last_at = $2, expires_at = "
      "$3",
      guessedHere, call.now, call.now + limits::kGuesserMemory);
  // Throwing a Refusal here would undo the failures just recorded, and guessing would go
  // uncounted. So the refusal is left for after the commit, and the empty result stands in for a
  // ticket.
  call.refusalAfterCommit = {ErrorCode::InvalidCredentials, "Wrong e-mail address or password."};
  return {};
}

void BindEmail(Call& call, const wire::BindEmail& request) {
  constexpr const char* kTooMany = "Too many attempts. Try again in a few minutes.";
  // Both are spent before any check, so malformed requests use them up as well.
  call.Spend(limits::kBindingsPerAccount, call.caller, kTooMany);
  call.Spend(limits::kBindingsPerAddress, call.peerAddress, kTooMany);
  const std::string username = ToLower(Trim(request.username));
  const std::string email = ToLower(Trim(request.email));
  Require(IsLine(username, 3, 20), ErrorCode::BadRequest, "A user name has 3 to 20 characters.");
  Require(IsEmail(email), ErrorCode::BadRequest, "That is not an e-mail address.");
  Require(IsLine(request.password, 6, 100), ErrorCode::BadRequest, "A password has 6 to 100 characters.");
  Require(!call.db.First("SELECT 1 FROM logins WHERE player = $1", call.caller), ErrorCode::Conflict,
          "This account already has an e-mail address.");
  Require(!call.db.First("SELECT 1 FROM logins WHERE username = $1", username), ErrorCode::Conflict,
          "That user name is taken.");
  Require(!call.db.First("SELECT 1 FROM logins WHERE email = $1", email), ErrorCode::Conflict,
          "That e-mail address is in use.");
  // Hashing comes last, so that a refused request does not pay for it.
  call.db.Run("INSERT INTO logins VALUES ($1, $2, $3, $4)", call.caller, username, email,
              call.passwords.Hash(request.password));
}

wire::AccountInfo ReadAccount(Call& call, const std::string& player) {
  // value() throws when there is no such account, so callers pass an id that was read from the
  // database or came with the ticket.
  const Row row =
      call.db.First("SELECT display_name, avatar, entity, signed_in_at FROM accounts WHERE id = $1", player).value();
  return {player, row.Text(0), row.Text(1), PlayerEntity(row.Text(2)), row.Integer(3)};
}

// When another player last signed in is for that player's friends to see.
wire::AccountInfo GetAccount(Call& call, const wire::GetAccount& request) {
  const std::string player = request.playerId ? call.FindPlayer(*request.playerId) : call.caller;
  wire::AccountInfo account = ReadAccount(call, player);
  // Zero stands for a sign-in time that is withheld.
  if (player != call.caller && !IsFriend(call, player)) account.lastSignIn = 0;
  return account;
}

wire::AccountInfo SetDisplayName(Call& call, const wire::SetDisplayName& request) {
  // The length is taken before trimming, so spaces at the ends count towards the 16.
  Require(IsLine(request.displayName, 1, 16) && std::ranges::any_of(DecodeUtf8(request.displayName), DrawsByItself),
          ErrorCode::BadRequest, "A name has 1 to 16 characters, one of them visible, and no control characters.");
  call.db.Run("UPDATE accounts SET display_name = $2 WHERE id = $1", call.caller, Trim(request.displayName));
  return ReadAccount(call, call.caller);
}

void SetAvatarUrl(Call& call, const wire::SetAvatarUrl& request) {
  // The minimum of 0 lets a player clear the avatar with an empty text.
  Require(IsLine(request.avatarUrl, 0, 200), ErrorCode::BadRequest, "An avatar has at most 200 characters.");
  call.db.Run("UPDATE accounts SET avatar = $2 WHERE id = $1", call.caller, request.avatarUrl);
}

}  // namespace tovake::service
