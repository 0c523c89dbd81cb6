#include "QRBData/PropertyListing.h"

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ConfidentialValues.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Password.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/Crc32.h"

namespace Bo_ns {

namespace {

std::int32_t PropertyHash(const TListObject& item) {
  IQRBProperty* property = item.GetProperty();
  return property ? static_cast<std::int32_t>(property->GetHash(1)) : 0;
}

void SortByHash(TObjectsList& list) {
  list.Sort(
      [](const TListObject& a, const TListObject& b) { return PropertyHash(a) < PropertyHash(b); });
}

IQRBPropertyManager* AsManager(const TListObject& item) {
  if (IQRBEditObject* edit = item.GetEditObject()) return dynamic_cast<IQRBPropertyManager*>(edit);
  return nullptr;
}

}  // namespace

void TQRBPropertyManager::ListProperties(TObjectsList& list, bool recursive,
                                         const std::wstring& prefix) {
  if (prefix.empty()) list.Clear();
  // Each value is read on its own: a getter runs without the table's lock.
  for (IQRBProperty* property : TableCopy()) {
    TQRBPropertyData value;
    property->GetValue(value);
    std::wstring caption = prefix + property->GetName();
    list.Add(TListObject(property, property->GetIndex(), caption.c_str(),
                         static_cast<std::int32_t>(property->GetTag())));
    if (!recursive) continue;
    if (auto* inner = dynamic_cast<IQRBPropertyManager*>(value.GetObject()))
      inner->ListProperties(list, true, caption + L".");
  }
}

void IQRBPropertyManager::ListStreamedProperties(std::vector<IQRBProperty*>& properties) {
  TObjectsList list;
  ListProperties(list, false, std::wstring());
  properties.clear();
  for (auto it = list.Begin(); it != list.End(); ++it)
    if (IQRBProperty* property = it->GetProperty()) properties.push_back(property);
}

// As a listing: the table as it was, every value object that a read refreshes (a getter or a
// bit field) read before the first is streamed. A plain value is read by its stream alone: a
// computed number (a base value looked up through the device) is no part of what the stream
// needs first, and a value object held as it is would be read under the value lock for nothing.
void TQRBPropertyManager::ListStreamedProperties(std::vector<IQRBProperty*>& properties) {
  properties = TableCopy();
  for (IQRBProperty* property : properties) {
    const ttyp* type = property->GetType();
    if (!type || type->GetTypeCode() != VT_USERDEFINED) continue;
    if (!property->ReadRefreshesValueObject()) continue;
    TQRBPropertyData value;
    property->GetValue(value);
  }
}

void TQRBPropertyManager::GetPropertyNames(std::wstring& text) {
  TLock lock(*this, false, "TQRBPropertyManager::GetPropertyNames");
  bool first = true;
  for (IQRBProperty* property : table_) {
    if (!first) text += L", ";
    text += property->GetName();
    first = false;
  }
}

namespace {

// The text a listing or a dump shows: a value its owner keeps secret (a PIN, a token) is
// masked, as a password is.
std::wstring ShownText(IQRBPropertyManager* owner, IQRBProperty* property) {
  if (IsConfidentialValue(owner, property->GetName())) return PasswordMask();
  std::wstring value;
  property->GetText(value, nullptr);
  return value;
}

}  // namespace

std::wstring TQRBPropertyManager::GetDumpText() {
  std::wstring text;
  for (IQRBProperty* property : TableCopy()) {
    std::uint16_t type = property->GetType() ? property->GetType()->GetTypeCode() : 0;
    const std::wstring& name = property->GetName();
    std::wstring value = IsConfidentialValue(this, name)
                             ? std::wstring(PasswordMask())
                             : GetPropertyText(name.c_str(), nullptr, std::wstring());
    text += Platform::FormatW(L"%s %s = %s\n;", GetPropertyTypeName(type).c_str(), name.c_str(),
                              value.c_str());
  }
  return text;
}

std::wstring TQRBPropertyManager::GetValuesText() {
  std::wstring text;
  for (IQRBProperty* property : TableCopy()) {
    const std::wstring value = ShownText(this, property);
    text +=
        Platform::FormatW(L"%s(%s)", property->GetName().c_str(), value.c_str());
  }
  return text;
}

std::wstring DumpProperties(IQRBPropertyManager* manager, bool deep) {
  if (!manager) return L"!!! INVALID property manager!!!";
  if (!deep) return manager->GetValuesText();
  TObjectsList list(nullptr, L"DmpProps");
  manager->ListProperties(list, true, std::wstring());
  SortByHash(list);
  std::wstring text = Platform::FormatW(L"HashOrderd properties(%u) all-hash(0x%08x): ",
                                        list.Count(), manager->GetHash(1));
  for (auto it = list.Begin(); it != list.End(); ++it) {
    IQRBProperty* property = it->GetProperty();
    if (!property) {
      text += Platform::FormatW(L"%s(!!!! NO OBJECT !!!!)/", it->GetCaption());
      continue;
    }
    const std::wstring value = ShownText(manager, property);
    text += Platform::FormatW(L"%s(0x%08x/%s), ", it->GetCaption(), property->GetHash(1),
                              value.c_str());
  }
  return text;
}

std::uint32_t CommonProperties(TObjectsList& objects, TObjectsList& output) {
  if (objects.Count() == 0) return 0;
  if (objects.Count() == 1) {
    IQRBPropertyManager* manager = AsManager(objects.GetItem(0));
    if (!manager) return 0;
    manager->ListProperties(output, true, std::wstring());
    return manager->GetHash(1);
  }
  TObjectsList a(nullptr, L"PropsI_A"), b(nullptr, L"PropsI_B"), c(nullptr, L"PropsI_C");
  TObjectsList* running = &b;
  TObjectsList* fresh = &a;
  TObjectsList* result = &c;
  bool started = false;
  for (auto it = objects.Begin(); it != objects.End(); ++it) {
    IQRBPropertyManager* manager = AsManager(*it);
    if (!manager) continue;
    if (!started) {
      manager->ListProperties(*running, true, std::wstring());
      SortByHash(*running);
      started = true;
      continue;
    }
    manager->ListProperties(*fresh, true, std::wstring());
    SortByHash(*fresh);
    result->Clear();
    // Both sorted by hash: a merge walk keeps the running result's items found in both.
    auto r = running->Begin();
    auto f = fresh->Begin();
    while (r != running->End() && f != fresh->End()) {
      std::int32_t hr = PropertyHash(*r), hf = PropertyHash(*f);
      if (hr < hf) ++r;
      else if (hf < hr) ++f;
      else {
        result->Add(*r);
        ++r;
        ++f;
      }
    }
    std::swap(running, result);
    result->Clear();
    fresh->Clear();
  }
  if (running->Count() == 0) return 0;
  output = *running;
  std::wstring text;
  for (auto it = output.Begin(); it != output.End(); ++it)
    text += Platform::FormatW(L"_%u", static_cast<std::uint32_t>(PropertyHash(*it)));
  std::string bytes = Platform::ToUtf16LE(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

std::uint32_t ListPropertiesOfClass(IQRBPropertyManager* manager, TObjectsList& list,
                                    const wchar_t* classID) {
  if (manager) manager->ListProperties(list, true, std::wstring());
  if (classID) {
    for (auto it = list.Begin(); it != list.End();) {
      IQRBProperty* property = it->GetProperty();
      bool keep = false;
      if (property && property->GetType() &&
          property->GetType()->GetTypeCode() == VT_USERDEFINED) {
        IQRBClass* object = property->GetCachedValue().GetObject();
        TQRBClassInfo* info = object ? object->GetClassInfo() : nullptr;
        keep = info && info->GetClassID() && info->GetClassID()->ToString() == classID;
      }
      it = keep ? it + 1 : list.Erase(it);
    }
  }
  return list.Count();
}

std::wstring FormatQualifiedPropertyName(IQRBClass* object, const std::wstring& name) {
  if (!object) return name;
  std::wstring className;
  if (auto* block = dynamic_cast<IBlockObject*>(object)) className = block->GetClassName();
  else if (object->GetClassInfo() && object->GetClassInfo()->GetClassID())
    className = object->GetClassInfo()->GetClassID()->ToString();
  return Platform::FormatW(L"%s::%s", className.c_str(), name.c_str());
}

}  // namespace Bo_ns
