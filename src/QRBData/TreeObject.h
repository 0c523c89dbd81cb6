#pragma once
// The mixin with which model classes answer the project tree's questions about their children.
#include <cstdint>

namespace Bo_ns {

class IBlockObject;

class ITreeObject {
 public:
  virtual unsigned GetTreeChildCount() = 0;
  virtual IBlockObject* GetTreeChild(unsigned index) = 0;
  virtual std::uint8_t GetTreeFlag() = 0;

 protected:
  ~ITreeObject() = default;
};

class TTreeObject : public ITreeObject {
 public:
  TTreeObject() = default;
  unsigned GetTreeChildCount() override { return 0; }
  IBlockObject* GetTreeChild(unsigned) override { return nullptr; }
  std::uint8_t GetTreeFlag() override { return TreeFlag; }
  virtual ~TTreeObject() = default;

  std::uint8_t TreeFlag = 0;
};

}  // namespace Bo_ns
