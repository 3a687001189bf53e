/*
 * Translates between an enum's member names and values by scanning the member list in registration
 * order. Names match exactly, including case.
 */
#include "platform/registry/EnumType.h"

namespace engine {

EnumType::EnumType(std::string name, std::vector<Member> members)
    : name_(std::move(name)), members_(std::move(members)) {}

std::optional<long long> EnumType::ValueOf(std::string_view member) const {
  for (const Member& m : members_)
    if (m.first == member) return m.second;
  return std::nullopt;
}

const std::string* EnumType::NameOf(long long value) const {
  // If two members share a value, the one listed first supplies the name.
  for (const Member& m : members_)
    if (m.second == value) return &m.first;
  return nullptr;
}

std::string EnumType::MemberList() const {
  std::string list;
  for (const Member& m : members_) {
    if (!list.empty()) list += ", ";
    list += m.first;
  }
  return list;
}

}  // namespace engine
