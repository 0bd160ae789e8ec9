/*
 * Splits the text of an enumeration's declaration into names and numbers, which NameOf and ValueOf
 * then search in order.
 */
#include "platform/data/named_enum.h"

#include "platform/text/strings.h"

namespace tovake {

EnumInfo::EnumInfo(std::string_view name, std::string_view declaration) : name(name) {
  for (int value = 0; !IsBlank(declaration); ++value) {
    const std::string_view member = declaration.substr(0, declaration.find(','));
    // The last member has no comma after it, hence the limit.
    declaration.remove_prefix(std::min(member.size() + 1, declaration.size()));
    const size_t equals = member.find('=');
    // "Apple, Pear = 5, Plum" gives 0, 5 and 6, as the loop counts on from the explicit value.
    if (equals != std::string_view::npos) value = ParseInt(member.substr(equals + 1)).value();
    members.push_back({Trim(member.substr(0, equals)), value});
  }
}

std::string EnumInfo::NameOf(int value) const {
  for (const Member& member : members) {
    if (member.value == value) return std::string(member.name);
  }
  return std::to_string(value);
}

std::optional<int> EnumInfo::ValueOf(std::string_view memberName) const {
  for (const Member& member : members) {
    if (member.name == memberName) return member.value;
  }
  return std::nullopt;
}

}  // namespace tovake
