/*
 * Keeps a project's user groups at the number the hardware database allows, and owns them together
 * with the device users and the "Any User" provider. Each group holds an item ID provider that
 * takes an ID when the group is inserted and drops it before the group is deleted. Init and a read
 * of the project both end in SizeAuthGroups, which resizes the group list and renumbers it. Init
 * has to run before the "Any User" provider exists, and InitGroupLabels names just the groups that
 * are in the list by then.
 */
#include "QRBMPData/Global/Administration.h"

#include <iterator>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Without a hardware database the text is empty, so callers need no test of their own.
std::wstring AdminDatabaseText(const std::wstring& key) {
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  return database ? database->GetText(key) : std::wstring();
}

}  // namespace

// ---- user group

TAuthGroup::TAuthGroup(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TAuthGroup, TQRBVarParam());
  IMPProject* project = GetProject();
  // The ID space is the group's parent, found by a cast: under a parent that is no IIDSpace the
  // provider gets null. A missing project is passed on as null too.
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeAuthGroup, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(TMPObject::GetLabel())),
       &taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<int>(std::size(descriptions)), PROP_GROUP_FIXED_NAME);
}

TAuthGroup::~TAuthGroup() {
  // The "Label" property stores into the label of the TMPObject base, so the properties are
  // removed here, while that base still exists.
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

std::wstring TAuthGroup::GetName() { return TMPObject::GetLabel()->GetText(); }

bool TAuthGroup::IsDefined() { return !TMPObject::GetLabel()->GetText().empty(); }

void TAuthGroup::DoIOObject(TBlockFilter* filter) {
  filter->DoIOValue(L"ObjectLabel", TMPObject::GetLabel());
}

// The ID is assigned after the base has handled the insertion; BeforeDelete mirrors this and
// resets the ID before the base acts.
void TAuthGroup::InitAfterInsert() {
  TMPObject::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
}

void TAuthGroup::BeforeDelete() {
  if (provider_) provider_->ResetID();
  TMPObject::BeforeDelete();
}

IItemIDProvider* TAuthGroup::GetItemIDProvider() { return provider_.get(); }

IQRBClass* CreateAuthGroup(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TAuthGroup(parent));
}

// ---- administration

TAdministration::TAdministration(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0),
      groups_(&CLSID_TAuthGroup, this, 2, L"AuthGroup", 0),
      users_(&CLSID_TDeviceUser, this, 3, L"DeviceUser", 0x80) {
  SetClassInfo(&CLSID_TAdministration, TQRBVarParam());
  ClearValues();
}

TAdministration::~TAdministration() {
  // The member is cleared before the deletion is announced, so code that reacts by calling
  // GetAnyUserProvider gets null and not an object about to go.
  IBlockObject* provider = anyUser_;
  anyUser_ = nullptr;
  if (provider) {
    AnnounceDelete(provider);
    delete provider;
  }
}

// The sign is tested before the cast: -1 would turn into 4294967295 and come out as 8. So -1 gives
// 0, 5 gives 5 and 12 gives 8.
std::uint32_t TAdministration::GetAuthGroupLimit() {
  const std::int32_t limit = GetConst(L"RESOURCE.MAX_AUTH_GROUPS");
  if (limit <= 0) return 0;
  return std::min(static_cast<std::uint32_t>(limit), ADMIN_MAX_AUTH_GROUPS);
}

void TAdministration::SizeAuthGroups() {
  groups_.Resize(GetAuthGroupLimit());
  // Bit n of an access set names the group at position n.
  groups_.RecalcIDs(0);
}

void TAdministration::Init() {
  SizeAuthGroups();
  // A repeated Init brings the groups to the limit again but keeps the existing provider.
  if (anyUser_) return;
  IMPProject* project = GetProject();
  auto* provider = new TMPIDProvider(this, std::wstring(L"Any User"), ADMIN_ANY_USER_BLOCK_ID,
                                     project ? project->AsIR() : nullptr, &IDSchemeAuthgroupany,
                                     this);
  anyUser_ = provider;
}

void TAdministration::AfterRead(TBlockFilter*) { SizeAuthGroups(); }

// Position 3 gets the text "STR_CA_AUTHGROUP3". The loop stops at the limit or at the end of the
// list, whichever comes first, and replaces labels that are already set.
void TAdministration::InitGroupLabels() {
  const std::uint32_t limit = GetAuthGroupLimit();
  for (std::uint32_t i = 0; i < limit && i < groups_.Size(); ++i)
    if (auto* group = dynamic_cast<TMPObject*>(groups_.GetByIndex(i)))
      group->SetLabel(AdminDatabaseText(Platform::FormatW(L"STR_CA_AUTHGROUP%u", i)));
}

std::wstring TAdministration::GetAuthGroupName(std::uint32_t index) {
  if (index < groups_.Size())
    if (auto* group = dynamic_cast<TMPObject*>(groups_.GetByIndex(index))) return group->GetName();
  return AdminDatabaseText(L"STR_NOT_LOGGEDIN");
}

void TAdministration::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  // This return comes before the guard below is made, so a read with the flag set does not resize
  // the groups here.
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  // A read that fails on the way gets no AfterRead: the group list is brought to its limit
  // however the read ends.
  struct TSizeAfterRead {
    // Null when the filter does not read, which turns the destructor into a no-op.
    TAdministration* admin;
    ~TSizeAfterRead() {
      if (admin) admin->SizeAuthGroups();
    }
  } sizeAfterRead{filter->GetDirection() == BF_DIR_READ ? this : nullptr};
  // The numbers 2 and 3 are the block IDs the constructor gave the two lists and have to stay
  // equal to them.
  DoIOOwnedBO(filter, L"&AuthGroups", &groups_, 2);
  DoIOOwnedBO(filter, L"&DeviceUsers", &users_, 3);
}

IQRBClass* CreateAdministration(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TAdministration(parent));
}

}  // namespace Mpd_ns
