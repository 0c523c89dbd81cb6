#pragma once
// TNavigatorFrm: the object navigator of the tool dock. For the object centred in it, it lists
// where the object's signals come from (Sources) and where the signals it provides go to
// (Destinations); a double click on a row centres the row's object, Back and Forward walk the
// jumps made (at most 10 each), the Goto button selects the centred object in the project tree
// and "Add to Clipboard" puts the object's logic or audio signals on the project clipboard as one
// undo step. Rows lead to logic, audio, pot and item-ID users and providers.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
class IRegisteredValue;
class TIDBitmap;
}  // namespace Bo_ns
namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}

namespace Mpd_ns {
class ILogicID;
class IAudioID;
class IAudioIDProvider;
class IEncoder;
class IMPChannel;
class IPotID;
class ILogicProviderID;
}  // namespace Mpd_ns

namespace Mixplan {

class TNavigatorFrm : public TBaseFrame {
  Q_OBJECT

 public:
  // Images of the rows, the navigator's image list.
  static constexpr int kImageAudio = 4;
  static constexpr int kImageLogic = 5;
  static constexpr int kImageUnknown = 7;
  static constexpr int kImagePot = 9;
  static constexpr int kImageItem = 10;
  // The row's object and image, on column 0.
  static constexpr int kRoleObject = 0x0100 + 1;
  static constexpr int kRoleImage = 0x0100 + 2;

  explicit TNavigatorFrm(QWidget* owner);
  ~TNavigatorFrm() override;

  // how: 0 a selection elsewhere, 1 a source row, 2 a destination row, 3 Back, 4 Forward,
  // 5 a refresh. True when an object was centred.
  bool CenterObject(Bo_ns::IBlockObject* object, int how);
  void RefreshView();
  Bo_ns::IBlockObject* CenteredObject() const { return centered_; }

  // Asks the application to select the object in the project tree (the Goto button).
  std::function<void(Bo_ns::IBlockObject*)> OnSelectObject;
  // Opens the XML view on the object (the developer's inspection button).
  std::function<void(Bo_ns::IBlockObject*)> OnInspectXML;
  // The clipboard changed through the navigator.
  std::function<void()> OnClipboardChanged;

  QTreeWidget* SourceListView() const { return sources_; }
  QTreeWidget* DestListView() const { return destinations_; }
  QPushButton* GotoButton() const { return goto_; }
  QToolButton* BackBtn() const { return back_; }
  QToolButton* FwdBtn() const { return forward_; }
  QToolButton* FavBtn() const { return favourite_; }
  QToolButton* InspectXMLBtn() const { return inspect_; }
  QMenu* BackMenu() const { return backMenu_; }
  QMenu* ForwardMenu() const { return forwardMenu_; }
  QMenu* BookmarkMenu() const { return bookmarkMenu_; }
  // The history, top entry first.
  const std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>>& BackHistory() const {
    return backHistory_;
  }
  const std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>>& ForwardHistory() const {
    return forwardHistory_;
  }
  // Whether item IDs of that type are listed.
  bool ShowsItemType(std::uint16_t type) const;
  // The providers "Add to Clipboard" offers: 1 audio, 3 logic.
  std::size_t ProvidedCount() const { return provided_.size(); }
  int ProvidedKind(std::size_t index) const { return provided_.at(index).kind; }
  // The hint Back or Forward shows: the top entry's caption or "(not available)".
  std::wstring HistoryHint(bool back) const;

  void BackClick();
  void ForwardClick();
  void GotoClick();
  void FavClick();
  // Whether adding to the clipboard is possible (the Add button's state).
  bool CanAddToClipboard();
  // The Goto button takes a drag object of one logic, audio or pot ID; a dropped logic or audio
  // ID centres the object that provides it (true when it did).
  bool GotoDragOver(Qrbobjedit::TQRBEditCtrlDragObject* source);
  bool GotoDrop(Qrbobjedit::TQRBEditCtrlDragObject* source);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // One provider the clipboard may take.
  struct TProvided {
    int kind = 0;
    Mpd_ns::IAudioIDProvider* audio = nullptr;
    Mpd_ns::ILogicProviderID* logic = nullptr;
  };

  // The rules of the object's class: the object found (a carrier's key may stand for it), or
  // null when the walk ends without one; matched is false when no rule matches (the walk goes on
  // with the parent).
  Bo_ns::IBlockObject* ShowByClass(Bo_ns::IBlockObject* object, bool& matched);
  void ShowGeneric(Bo_ns::IBlockObject* object);
  // The I/O channel view; false when the channel's routing is not shown.
  bool ShowChannel(Mpd_ns::IMPChannel* channel);
  void AddPropertySources(Bo_ns::IBlockObject* object, bool deep);
  void AddSignalDestinations(Bo_ns::IBlockObject* object);
  void AddLogicDestinations(Bo_ns::IBlockObject* object);
  // A row for the ID's owner; the caption given, or the owner's name, with the device's name in
  // front when the owner lies in another device.
  void AddDestination(Bo_ns::IRegisteredValue* value, const std::wstring& ownerText, int image);
  // Users of the pot IDs the object provides; with a pot, the users of that pot's ID.
  void AddPotDestinations(Bo_ns::IBlockObject* object, Mpd_ns::IEncoder* pot);
  void AddItemDestinations(Bo_ns::IItemIDProvider* provider);
  void AddItemSources(Bo_ns::IBlockObject* object);
  void AddPotSource(Mpd_ns::IPotID* id);
  void AddLogicSource(Mpd_ns::ILogicID* id);
  // A stereo source shows its pair's text.
  void AddAudioSource(Mpd_ns::IAudioID* id, bool stereo = false);
  void AddRow(QTreeWidget* list, const std::wstring& caption, Bo_ns::IBlockObject* object,
              int image);
  void SetGotoCaption(const std::wstring& caption);
  void UpdateControls();
  void RefreshProvidedObjects();
  void AddHistory(std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>>& history,
                  Bo_ns::IBlockObject* object, const std::wstring& caption);
  void ClearHistory(std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>>& history);
  void RemoveHistoryTo(std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>>& history,
                       Bo_ns::IBlockObject* object);
  void RebuildHistoryMenus();
  void RowActivated(QTreeWidgetItem* item, int how);
  bool FollowNavigator() const;
  // Adds the provider's first logic ID, or its channels' audio IDs, to the project clipboard as
  // one undo step.
  void AddProviderToClipboard(const TProvided& provided);
  bool InClipboard(const TProvided& provided);

  QWidget* content_ = nullptr;
  QTreeWidget* sources_ = nullptr;
  QTreeWidget* destinations_ = nullptr;
  QPushButton* goto_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  QToolButton* favourite_ = nullptr;
  QToolButton* inspect_ = nullptr;
  QMenu* backMenu_ = nullptr;
  QMenu* forwardMenu_ = nullptr;
  QMenu* bookmarkMenu_ = nullptr;
  QTimer* scrollTimer_ = nullptr;

  Bo_ns::IBlockObject* centered_ = nullptr;
  // The object the navigator showed before the current centring.
  Bo_ns::IBlockObject* previous_ = nullptr;
  std::wstring previousCaption_;
  std::wstring gotoCaption_;
  // The audio- and logic-ID providers of the centred object.
  std::vector<TProvided> provided_;
  std::unique_ptr<Bo_ns::TIDBitmap> itemTypes_;
  std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>> backHistory_;
  std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>> forwardHistory_;
  // The device of the object shown: IDs of other devices carry their device's prefix.
  Bo_ns::IBlockObject* shownDevice_ = nullptr;
  bool developer_ = false;
  bool inGoto_ = false;
};

}  // namespace Mixplan
