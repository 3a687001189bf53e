#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A registered enum: its name and its members' names and values. Files hold an enum value as
// its member name ("RoundedRect"), so renumbering an enum never changes what a file means.
class EnumType {
 public:
  using Member = std::pair<std::string, long long>;

  EnumType(std::string name, std::vector<Member> members);

  const std::string& Name() const { return name_; }
  std::optional<long long> ValueOf(std::string_view member) const;
  // The member name of a value, or nullptr for a value no member has.
  const std::string* NameOf(long long value) const;
  // "Circle, RoundedRect, Image", for errors.
  std::string MemberList() const;

 private:
  std::string name_;
  std::vector<Member> members_;
};

}  // namespace engine
