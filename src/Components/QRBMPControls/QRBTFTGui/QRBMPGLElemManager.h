#pragma once
// The registry of the renderer elements that the TFT drawer keeps from frame to frame: element
// ID -> record. A record holds one renderer element, hears its destroy signal and then removes
// itself, and runs five colour fades for selection and movement. Used on the drawing thread
// only, under the designer control's render lock; no lock of its own.
#include <cstdint>
#include <functional>

namespace Qrb::Signalslot {
class ISlot;
template <class T>
class TSlot;
}  // namespace Qrb::Signalslot

namespace Qrbtft {
class ITFTRenderElement;
class ITFTRenderWindow;
}  // namespace Qrbtft

namespace Qrbmpgl {

class TGLElemInfo;

constexpr std::uint32_t MakeElemID(std::uint32_t item, std::uint32_t part) { return (item << 4) + part; }

// Flag bit 0: a fade ran during this frame, ask for another one.
inline constexpr std::uint8_t kGLElemManagerBusy = 0x01;

class IQRBMPGLElemManager {
 public:
  virtual ~IQRBMPGLElemManager() = default;
  virtual void Clear() = 0;
  virtual TGLElemInfo* InsertElem(std::uint32_t elemID, TGLElemInfo* info) = 0;
  virtual TGLElemInfo* CreateElem(std::uint32_t elemID, Qrbtft::ITFTRenderElement* parent, std::uint32_t kind,
                                  std::uint32_t mode) = 0;
  virtual TGLElemInfo* FindElem(std::uint32_t elemID) = 0;
  virtual void RemoveElem(std::uint32_t elemID) = 0;
  virtual bool SetRenderer(Qrbtft::ITFTRenderWindow* window) = 0;
  virtual void SetBusy() = 0;
  virtual void ResetFlags() = 0;
  virtual std::uint8_t GetFlags() = 0;
  virtual void QueueSlotRelease(Qrb::Signalslot::ISlot* slot) = 0;
};

struct TQRBMPGLElemManagerData;

class TQRBMPGLElemManager final : public IQRBMPGLElemManager {
 public:
  explicit TQRBMPGLElemManager(Qrbtft::ITFTRenderWindow* window);
  ~TQRBMPGLElemManager() override;
  TQRBMPGLElemManager(const TQRBMPGLElemManager&) = delete;
  TQRBMPGLElemManager& operator=(const TQRBMPGLElemManager&) = delete;

  // Removes the display root (4096, 0); the renderer destroys its tree and every record of it
  // follows its element's destroy signal.
  void Clear() override;
  // Keeps the first record of an ID; answers the record held under the ID.
  TGLElemInfo* InsertElem(std::uint32_t elemID, TGLElemInfo* info) override;
  // An existing record comes back unchanged (kind and mode not applied); else a new element of
  // the kind under parent (the window's root without one) at (0, 0) sized (0, 0). Null without
  // a window or when the renderer makes no element.
  TGLElemInfo* CreateElem(std::uint32_t elemID, Qrbtft::ITFTRenderElement* parent, std::uint32_t kind,
                          std::uint32_t mode) override;
  TGLElemInfo* FindElem(std::uint32_t elemID) override;
  void RemoveElem(std::uint32_t elemID) override;
  // true when the window changed; the registry is then emptied.
  bool SetRenderer(Qrbtft::ITFTRenderWindow* window) override;
  void SetBusy() override { flags_ |= kGLElemManagerBusy; }
  void ResetFlags() override { flags_ = 0; }
  std::uint8_t GetFlags() override { return flags_; }
  void QueueSlotRelease(Qrb::Signalslot::ISlot* slot) override;
  void ReleaseQueuedSlots();

  Qrbtft::ITFTRenderWindow* GetRenderer() const { return window_; }
  std::size_t GetCount() const;
  // Milliseconds of the tick clock; the steady clock unless a test installs its own.
  std::uint32_t GetTickCount() const;
  void SetTickSource(std::function<std::uint32_t()> source);

 private:
  TQRBMPGLElemManagerData* data_;
  Qrbtft::ITFTRenderWindow* window_ = nullptr;
  std::uint8_t flags_ = 0;
};

struct TGLFadeChannel {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t start = 0;
  std::uint32_t duration = 0;
};

class TGLElemInfo {
 public:
  // Registers itself under elemID and listens to the element's destroy signal.
  TGLElemInfo(IQRBMPGLElemManager* manager, std::uint32_t elemID, std::uint32_t kind,
              Qrbtft::ITFTRenderElement* element, std::uint32_t mode);
  // Releases the element when it still holds one.
  ~TGLElemInfo();
  TGLElemInfo(const TGLElemInfo&) = delete;
  TGLElemInfo& operator=(const TGLElemInfo&) = delete;

  // The destroy signal's call: forgets the element and removes the record, which deletes it
  // and the slot running this call.
  std::int32_t OnElemDestroy(std::int32_t, std::int32_t);

  Qrbtft::ITFTRenderElement* GetElement() const { return element_; }
  std::uint32_t GetElemID() const { return elemID_; }
  std::uint32_t GetKind() const { return kind_; }
  std::uint32_t GetMode() const { return mode_; }
  // Channels 0 to 4; any other answers an empty channel.
  TGLFadeChannel GetFade(std::uint32_t channel) const { return channel < 5 ? fades_[channel] : TGLFadeChannel{}; }
  Qrb::Signalslot::ISlot* GetSlot() const;

  void SetMode(std::uint32_t mode);
  std::uint32_t GetFadeValue(std::uint32_t channel, std::uint32_t tick);
  void StartFade(std::uint32_t channel, std::uint32_t from, std::uint32_t to, std::uint32_t delay,
                 std::uint32_t duration);

 private:
  void FadeOut(std::uint32_t delay, std::uint32_t duration);
  void FadeIn();
  std::uint32_t Now() const;

  IQRBMPGLElemManager* manager_;
  Qrb::Signalslot::TSlot<TGLElemInfo>* slot_;
  std::uint32_t elemID_;
  Qrbtft::ITFTRenderElement* element_;
  std::uint32_t mode_;
  TGLFadeChannel fades_[5];
  std::uint32_t kind_;
};

}  // namespace Qrbmpgl
