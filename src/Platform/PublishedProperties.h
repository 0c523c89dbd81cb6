#pragma once
// The published properties of a control, read and written by name at run time: integer and
// enumeration properties (a Boolean is an enumeration of FALSE and TRUE), others only known
// by kind. Controls expose them through PublishedComponent; PublishedPropertyTable is a table of
// settable values for controls that list theirs, and for tests.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Platform {

enum class PublishedKind { None, Integer, Enumeration, Other };

class PublishedComponent {
 public:
  virtual ~PublishedComponent() = default;
  virtual std::wstring GetComponentName() = 0;
  // Names compare without regard to case; None for a name the component does not publish.
  virtual PublishedKind GetPropertyKind(const std::wstring& name) = 0;
  virtual std::int32_t GetIntegerProperty(const std::wstring& name) = 0;
  // The name of the enumeration's current value.
  virtual std::wstring GetEnumerationProperty(const std::wstring& name) = 0;
  virtual void SetIntegerProperty(const std::wstring& name, std::int32_t value) = 0;
  // A value name the enumeration does not have (any case) leaves the property as it is.
  virtual void SetEnumerationProperty(const std::wstring& name, const std::wstring& valueName) = 0;
};

class PublishedPropertyTable : public PublishedComponent {
 public:
  explicit PublishedPropertyTable(std::wstring componentName);

  void AddInteger(const std::wstring& name, std::int32_t value);
  // The value names in order; current is the index of the value it has.
  void AddEnumeration(const std::wstring& name, std::vector<std::wstring> valueNames,
                      std::size_t current);
  void AddBoolean(const std::wstring& name, bool value);
  // A property of a kind that is neither integer nor enumeration.
  void AddOther(const std::wstring& name);

  std::wstring GetComponentName() override { return componentName_; }
  PublishedKind GetPropertyKind(const std::wstring& name) override;
  std::int32_t GetIntegerProperty(const std::wstring& name) override;
  std::wstring GetEnumerationProperty(const std::wstring& name) override;
  void SetIntegerProperty(const std::wstring& name, std::int32_t value) override;
  void SetEnumerationProperty(const std::wstring& name, const std::wstring& valueName) override;

 private:
  struct Property {
    PublishedKind kind = PublishedKind::None;
    std::int32_t value = 0;  // the integer, or the index of the enumeration's value
    std::vector<std::wstring> valueNames;
  };
  Property* Find(const std::wstring& name);

  std::wstring componentName_;
  std::map<std::wstring, Property> properties_;  // by upper-cased name
};

}  // namespace Platform
