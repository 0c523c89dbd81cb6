#pragma once
// TFT views and controls, as the rest of the model uses them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
}  // namespace Bo_ns

namespace Mpd_ns {

class IKey;
class IKeyCarrier;
class IMPObject;

class ITFTView {
 public:
  // Its "viewtype"; 255 = none.
  virtual std::uint8_t GetContainerType() = 0;
  virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;
  // The first entry of the view's list of container types; null when the list is empty.
  virtual Bo_ns::IBlockObject* GetFirstContainerType() = 0;
  // The container-type object, which carries "Intention" and "IntentionApplTo"; null for none.
  virtual IMPObject* GetContainerTypeObject() = 0;
  // True when a TFT assistant refers to the view as its view.
  virtual bool IsAssistantView() = 0;
  // The 8-bit "ViewTypeIntention".
  virtual std::uint8_t GetViewTypeIntention() = 0;
  // The view's name (the text of its edit-object part).
  virtual std::wstring GetViewName() = 0;
  // The number that the view's key list gives the key; false when the list does not hold it.
  virtual bool GetKeyListNumber(IKey* key, std::uint32_t& number) = 0;
  // The carrier of the element that the view element found for the key links to ("LinkID" other
  // than 0x7FFFFFFA); null when there is none.
  virtual IKeyCarrier* GetLinkedCarrier(IKey* key) = 0;
  virtual void Refresh() = 0;

 protected:
  ~ITFTView() = default;
};

// The TFT scheme of a device, created through the class broker.
class ITFTScheme {
 public:
  virtual ~ITFTScheme() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Null when the scheme has no view with that ID.
  virtual ITFTView* GetView(std::uint32_t id) = 0;
  virtual ITFTView* AddView(std::uint32_t id) = 0;
};

class ITFTControl {
 public:
  virtual std::uint32_t GetControlType() = 0;
  virtual ITFTView* GetView() = 0;
  // The carrier that holds the control.
  virtual IKeyCarrier* GetKeyCarrier() = 0;
  // Ends the control's drag state when the drag object that carries it is reset.
  virtual void EndDrag() {}

 protected:
  ~ITFTControl() = default;
};

}  // namespace Mpd_ns
