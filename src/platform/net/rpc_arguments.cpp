/*
 * Codes a call's argument words as their differences from all zeros; both directions use the same
 * SerializeChanges, so they must agree on the number of words.
 */
#include "platform/net/rpc_arguments.h"

#include "platform/net/sync/snapshot.h"

namespace tovake {

std::vector<uint8_t> PackWords(std::span<int32_t> words) {
  Bytes bytes;
  BitStream stream = BitStream::Writing(bytes);
  SerializeChanges(stream, words, ZeroWords(words.size()));
  return bytes;
}

bool UnpackWords(std::span<const uint8_t> bytes, std::span<int32_t> words) {
  BitStream stream = BitStream::Reading(bytes);
  SerializeChanges(stream, words, ZeroWords(words.size()));
  return stream.Ok();
}

}  // namespace tovake
