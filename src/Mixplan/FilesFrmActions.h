#pragma once
// What the "Resource Files" page prepares for its controller's file actions: the files chosen
// on disk, a font downloaded from the online catalogue, a replacement file and the target of an
// export; and the catalogue's two index addresses.
#include <cstdint>
#include <string>

class QWidget;

namespace Qrbobjedit {
class TEditControllerFiles;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit

namespace Mixplan {

// Where the index addresses are kept: text values under this key; without one the host of the
// catalogue's own ".invalid" domain stands.
inline constexpr const wchar_t* kCatalogueSettingsKey = L"Software\\QRB\\Mixplan\\Web";
inline constexpr const wchar_t* kCatalogueInternalValue = L"CatalogueInternalURL";
inline constexpr const wchar_t* kCatalogueValue = L"CatalogueURL";

// Index 0: the internal index ("/index-internal.json"), 1: the public one ("/index.json").
std::wstring FilesCatalogueAddress(int index);

// Fills the action's parameters and answers whether the action shall run.
bool FilesActionParameters(Qrbobjedit::TEditControllerFiles* files, QWidget* owner, std::uint32_t actionID,
                           Qrbobjedit::TQRBEditCtrlDragObject* parameters);

}  // namespace Mixplan
