#pragma once
// The project-wide data: global data, extra data, documentation data, history, general node and
// the clone-device finalizer, as the project and the rest of the model use them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class IObjectTagManager;
class IQRBPropertyManager;
class IQRBResultInfos;
class IUIntIDsTagged;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {

class IEncoder;
class IGlobalLabel;
class IGlobalLogic;
class ILogicIDProviding;
class ILogicProviderID;
class IMPDataHWInfo;
class IMPObject;
class IPotProviderID;
class ITalkbackSystem;
class ITFTImportExportControl;

// The project owns these children and deletes them through their interfaces.
class IGlobalData {
 public:
  virtual ~IGlobalData() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::IQRBPropertyManager* AsPM() = 0;
  virtual void InitNewProject() = 0;
  // The hardware-database version the project was last brought up to.
  virtual std::uint32_t GetHWInfoVersion() = 0;
  virtual void SetHWInfoVersion(std::uint32_t version) = 0;
  virtual ITalkbackSystem* GetTalkbackSystem() = 0;
  virtual Bo_ns::IBOBaseVector* GetEncoders() = 0;
  // Merges the global logics of another node: missing ones are copied, mismatches appended to
  // the message text, which the caller shows.
  virtual void ImportGlobalLogics(IGlobalData* other, std::wstring& text) = 0;
  // A child found by its name ("TFTPreviewPalette"); null when there is none.
  virtual Bo_ns::IBlockObject* FindChildByName(const std::wstring&) { return nullptr; }
  // The project's colour palettes, whose elements are IColorPalette; null when it has none.
  virtual Bo_ns::IBOBaseVector* GetColorPalettes() { return nullptr; }
  // The global resource with that ID; null when there is none.
  virtual Bo_ns::IBlockObject* GetGlobalResource(std::uint32_t) { return nullptr; }
  // The project's snapshot types, whose elements are IMPObject; null when it has none.
  virtual Bo_ns::IBOBaseVector* GetSnapshotTypes() { return nullptr; }
  // Makes the default snapshot type when there is none ("Init SnapshotTypes").
  virtual void InitSnapshotTypes() {}
  // The project's global labels, whose elements are IGlobalLabel; null when it has none.
  virtual Bo_ns::IBOBaseVector* GetGlobalLabels() { return nullptr; }
  // Copies the categories of other's global data into this one when this one has none; global
  // data without categories takes nothing over.
  virtual void TakeOverCategories(IGlobalData* /*other*/) {}
  // The project-wide lists and singletons; null for those the node does not hold.
  virtual Bo_ns::IBOBaseVector* GetCategories() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetFonts() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGlobalLogics() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGlobalResources() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGlobalPots() { return nullptr; }
  virtual Bo_ns::IBlockObject* GetDeviceLinks() { return nullptr; }
  virtual Bo_ns::IBlockObject* GetAdministration() { return nullptr; }
  // The project's hardware-database link; null when the node holds none.
  virtual IMPDataHWInfo* GetMPDataHWInfo() { return nullptr; }
  // Merges the fonts of another node's font vector during a TFT import; without a source only
  // the references are brought up.
  virtual void ImportFonts(Bo_ns::IBOBaseVector* /*source*/,
                           ITFTImportExportControl* /*control*/) {}
  // The global logic, pot or label of that number, made when missing ("Add Global Logic",
  // "Add Global Potentiometer", "Add Global Label"); null when it cannot be made. Global data
  // without those lists makes none.
  virtual IGlobalLogic* GetGlobalLogic(std::uint32_t /*number*/) { return nullptr; }
  virtual bool CanDeleteGlobalLogic(std::uint32_t /*number*/) { return false; }
  virtual bool DeleteGlobalLogic(std::uint32_t /*number*/) { return false; }
  virtual IEncoder* GetGlobalPot(std::uint32_t /*number*/) { return nullptr; }
  virtual bool CanDeleteGlobalPot(std::uint32_t /*number*/) { return false; }
  virtual bool DeleteGlobalPot(std::uint32_t /*number*/) { return false; }
  // The address blocks of the global logics (200) and global pots (20).
  virtual ILogicProviderID* GetLogicProviderID() { return nullptr; }
  virtual IPotProviderID* GetPotProviderID() { return nullptr; }
  virtual IGlobalLabel* GetGlobalLabel(std::uint32_t /*number*/) { return nullptr; }
  virtual bool DeleteGlobalLabel(std::uint32_t /*number*/) { return false; }
  virtual bool CanDeleteGlobalLabel(std::uint32_t /*number*/) { return false; }
  // A subscriber number between the bounds unique over all global resources: 0 without any
  // resource, 0xFFFFFFFF when the range is used up.
  virtual std::uint32_t GetFreeSubscriberID(std::uint32_t /*lowest*/, std::uint32_t /*highest*/) {
    return 0;
  }
};

class IMPFileManager;

// The project's ID clipboard: logic, audio and pot IDs that the user collected. Its lists take
// every signal, whatever its source.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBVBaseVector* GetLogicIDs() = 0;
  virtual Bo_ns::IBVBaseVector* GetAudioIDs() = 0;
  virtual Bo_ns::IBVBaseVector* GetPotIDs() = 0;
  virtual bool HasAudioID(std::uint32_t value) = 0;
  virtual bool HasLogicID(std::uint32_t value) = 0;
  // Drops every entry that names no signal; the others keep their order.
  virtual void RemoveUnassigned() = 0;
};

class IExtraData {
 public:
  virtual ~IExtraData() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual IMPObject* AsMPO() { return nullptr; }
  // The project's ID clipboard; extra data without one has none.
  virtual IClipboard* GetClipboard() { return nullptr; }
  // The project's resource files; extra data without a file manager has none.
  virtual IMPFileManager* GetFileManager() { return nullptr; }
  // The stored element order of a device's object vector (vector block ID, device number, index
  // number), made from the vector's present order on first use; null when the device or the
  // vector does not exist. Extra data without an objects index keeps no orders.
  virtual Bo_ns::IBVBaseVector* GetObjectsIndex(std::uint16_t /*vector*/, std::uint8_t /*device*/,
                                                std::uint8_t /*index*/) {
    return nullptr;
  }
  // Kind 1: an element was added to the vector, kind 2: one was removed.
  virtual std::uint32_t UpdateObjectsIndex(std::uint16_t /*vector*/, std::uint8_t /*device*/,
                                           std::uint16_t /*kind*/, std::uint32_t /*element*/) {
    return 0;
  }
  // Brings the stored orders of the vector in line with its present elements.
  virtual std::uint32_t ValidateObjectsIndex(std::uint16_t /*vector*/, std::uint8_t /*device*/) {
    return 0;
  }
  virtual std::uint32_t CopyObjectsIndex(std::uint8_t /*from*/, std::uint8_t /*to*/) { return 0; }
  // The objects index as one block, for an undo step that must give it back; extra data
  // without an objects index has none.
  virtual Bo_ns::IBlockObject* GetObjectsIndexVector() { return nullptr; }
  // The result infos of the last fixes and updates: the list that FixData fills.
  virtual Bo_ns::IQRBResultInfos* GetResultInfos() = 0;
  virtual void AddResultInfo(std::uint8_t level, std::int32_t kind, const std::wstring& text) = 0;
  virtual std::uint32_t GetResultInfoCount() = 0;
  // Gives the device added as a duplicate the objects-index entries of its source device; extra
  // data without an objects index has none to give.
  virtual void DuplicateObjectsIndex(std::uint32_t /*sourceDeviceID*/,
                                     std::uint32_t /*addedDeviceID*/) {}
  // The tagged ID list of an item kind for a device (kind 23: the device's unit IDs in their
  // stored order), made when mode 2 asks for it; extra data that keeps no lists has none.
  virtual Bo_ns::IUIntIDsTagged* GetTaggedIDList(std::uint32_t /*kind*/, std::uint32_t /*deviceID*/,
                                                 std::uint32_t /*mode*/) {
    return nullptr;
  }
};

class IDocuData {
 public:
  virtual ~IDocuData() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;
  virtual IMPObject* AsMPO() { return nullptr; }
};

// History entries carry "Message", "Hidden" and "MPVersion".
class IMPHistory {
 public:
  virtual ~IMPHistory() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::IBOBaseVector* GetItems() = 0;
  // A new entry at the end.
  virtual IMPObject* AddItem() = 0;
  // The project's pending "UserNote"; empty when it has none.
  virtual std::wstring GetUserNote() { return {}; }
  virtual bool SetUserNote(const std::wstring& /*text*/) { return false; }
  // Adds a non-empty note as a visible entry and clears it; false for an empty note.
  virtual bool CommitUserNote() { return false; }
};

class IGeneralData {
 public:
  virtual ~IGeneralData() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual IMPObject* AsMPO() { return nullptr; }
};

class IWebUnitConfig;
class IWebConsoleConfig;

// The web remote-access configuration of a device: entries keyed by unit ID.
class IWebConfig {
 public:
  virtual ~IWebConfig() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Told after its device was read (condition, value).
  virtual void AfterLoad(std::uint32_t /*condition*/, std::uint32_t /*value*/) {}
  virtual IMPObject* AsMPO() { return nullptr; }
  // The unit's entry, made when the unit exists and has none yet; null otherwise.
  virtual IWebUnitConfig* GetWebUnitConfig(std::uint32_t /*unitID*/) { return nullptr; }
  virtual IWebConsoleConfig* GetWebConsoleConfig(std::uint32_t /*unitID*/) { return nullptr; }
  // Deletes both entries of the unit; true when one was deleted.
  virtual bool DeleteWebConfig(std::uint32_t /*unitID*/) { return false; }
  virtual Bo_ns::IBOBaseVector* GetWebUnitConfigs() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetWebConsoleConfigs() { return nullptr; }
};

class ICloneDeviceFinalizer {
 public:
  virtual ~ICloneDeviceFinalizer() = default;
  // Empties the set of clones to process; the draft cache stays.
  virtual void Clear() = 0;
  // Adds (only a clone device) or removes a clone by device ID.
  virtual bool SetClone(std::uint32_t deviceID, bool add) = 0;
  // The number of clones done.
  virtual std::uint32_t Run(bool replace, bool force) = 0;
};

class IBaseDevice;
class ISubscriber;

// A project-wide resource that consoles share: its master device and its subscribers.
class IGlobalResource {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetSubscribers() = 0;
  // The device "Master" names; null when none.
  virtual IBaseDevice* GetMaster() = 0;
  virtual ISubscriber* GetSubscriber(std::uint32_t id) = 0;
  // False for an index outside 0 to 5.
  virtual bool SetStateText(std::uint32_t index, const std::wstring& text) = 0;
  virtual std::wstring GetStateText(std::uint32_t index) = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  virtual ~IGlobalResource() = default;
};

// A party that may request a global resource; it owns one logic address.
class ISubscriber {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IGlobalResource* GetGlobalResource() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;

 protected:
  virtual ~ISubscriber() = default;
};

// A project-wide logic signal driven by its "Source".
class IGlobalLogic {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;

 protected:
  virtual ~IGlobalLogic() = default;
};

class IColorPalettes;
class ITFTImportExportControl;

// A colour palette: one colour code per colour-code number; palette 0 also owns the names,
// preferred flags and export IDs of all codes.
class IColorPalette {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  virtual Bo_ns::IBOBaseVector* GetColorCodes() = 0;
  // One of the 32 built-in colour-code numbers.
  virtual bool IsDefaultColorID(std::uint32_t id) = 0;
  virtual bool HasUserColors() = 0;
  virtual std::uint32_t CountUserColors() = 0;
  // 26 minus the user codes, not below 0.
  virtual std::uint32_t GetFreeUserColorCount() = 0;
  virtual std::uint32_t GetPaletteCRC() = 0;
  // False when no code has the ID.
  virtual bool SetColor(std::uint32_t id, std::uint32_t value) = 0;
  // 0 when no code has the ID.
  virtual std::uint32_t GetColor(std::uint32_t id) = 0;
  virtual bool ImportColors(IColorPalette* source, ITFTImportExportControl* control) = 0;
  // Column 0 the bright values, 1 the dark ones, -1 the master palette's.
  virtual void CheckColorCodes(std::int32_t column, bool reset) = 0;
  virtual IColorPalettes* GetPalettes() = 0;
  // A colour code between the bounds that no code of this palette uses yet.
  virtual std::int32_t GetFreeColorCode(std::int32_t lowest, std::int32_t highest) = 0;

 protected:
  ~IColorPalette() = default;
};

// The project's palettes.
class IColorPalettes {
 public:
  virtual ~IColorPalettes() = default;
  virtual Bo_ns::IBOBaseVector* GetVector() = 0;
  // The two built-in schemes when there is no palette; otherwise nothing.
  virtual void Init() = 0;
  // A new code in every palette with that colour; the new code of the first palette, or null.
  virtual IMPObject* AddColorCode(std::uint32_t value) = 0;
  virtual bool DeleteColorCode(std::uint32_t id) = 0;
  virtual IColorPalette* GetFirstPalette() = 0;
  // The palette the item register resolves colour codes to; a missing or empty provider
  // means palette 0.
  virtual void SetPreviewPalette(Bo_ns::IItemIDProvider* palette) = 0;
  virtual bool ImportPalettes(IColorPalettes* source, ITFTImportExportControl* control) = 0;
  // One debug line per colour index.
  virtual void DumpPalettes() = 0;
};

}  // namespace Mpd_ns
