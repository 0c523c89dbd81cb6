#pragma once
// The action records of a controller: what a button, tool button or menu item triggers. A
// record carries the action id as its tag, its caption, shortcut, category and state; the GUI
// side binds records to its own actions and runs the list's idle update. Nothing here knows a
// widget.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Qrbobjedit {

// The images of the action records, filled by the GUI side; an image is an opaque handle.
class IECImageList {
 public:
  virtual ~IECImageList() = default;
  // The index the image got.
  virtual std::int32_t AddImage(const void* image) = 0;
  virtual std::int32_t GetImageCount() = 0;
};

class TQRBECAction {
 public:
  std::wstring Name;
  std::wstring Caption;
  std::wstring ShortCut;
  std::wstring Category;
  std::uint32_t Tag = 0;
  bool Enabled = true;
  bool Checked = false;
  // A record that is not visible has no menu item or button shown.
  bool Visible = true;
  bool AutoCheck = false;
  std::int32_t GroupIndex = 0;
  std::int32_t ImageIndex = -1;
  std::function<void(TQRBECAction*)> OnExecute;
  // Told when the caption, enabled or checked state changed (the GUI side follows it).
  std::function<void(TQRBECAction*)> OnChanged;

  void Execute() {
    if (OnExecute) OnExecute(this);
  }
  void SetEnabled(bool enabled);
  void SetCaption(const std::wstring& caption);
  void SetChecked(bool checked);
  void SetVisible(bool visible);
};

class TQRBECActionList {
 public:
  TQRBECActionList() = default;
  TQRBECActionList(const TQRBECActionList&) = delete;
  TQRBECActionList& operator=(const TQRBECActionList&) = delete;

  TQRBECAction* Add(const std::wstring& name, const std::wstring& caption);
  // The first record with the tag, null when none.
  TQRBECAction* Find(std::uint32_t tag) const;
  std::size_t Count() const { return actions_.size(); }
  TQRBECAction* At(std::size_t index) const { return actions_[index].get(); }
  // The idle update: OnUpdate for every record.
  void Update();
  IECImageList* GetImages() const { return images_; }
  void SetImages(IECImageList* images) { images_ = images; }

  std::function<void(TQRBECAction*, bool& handled)> OnUpdate;

 private:
  std::vector<std::unique_ptr<TQRBECAction>> actions_;
  IECImageList* images_ = nullptr;
};

}  // namespace Qrbobjedit
