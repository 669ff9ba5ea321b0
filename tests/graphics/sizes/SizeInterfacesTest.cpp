#include "graphics/sizes/Size2D.h"

#include <gtest/gtest.h>

using Pollux::Core::C2DSize;
using Pollux::Core::CEventProvider;
using Pollux::Core::IEventProvider;
using Pollux::Graphics::I2DSize;
using Pollux::Graphics::IConst2DSize;

namespace {

// Two interfaces that both bring the size, as a widget (an object) that is
// also a layout cell does: the size interfaces are virtual bases, so the
// object has one size whichever way it is reached.
class ISizedObject : public virtual I2DSize {};
class ISizedCell : public virtual I2DSize {};

class CSizedThing : public virtual ISizedObject, public virtual ISizedCell {
 public:
  C2DSize GetSize() const override { return m_size; }
  IEventProvider& GetSizeChangedEvent() const override { return m_changed; }
  void SetSize(const C2DSize& size) override {
    if (size == m_size) return;
    m_size = size;
    m_changed.Notify();
  }

 private:
  C2DSize m_size;
  mutable CEventProvider m_changed;
};

struct CountingCommand : Pollux::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

}  // namespace

TEST(SizeInterfaces, AnObjectReachedThroughTwoInterfacesHasOneSize) {
  CSizedThing thing;
  CountingCommand listener;
  static_cast<IConst2DSize&>(static_cast<ISizedCell&>(thing)).GetSizeChangedEvent().AddListener(listener);

  static_cast<ISizedObject&>(thing).SetSize(C2DSize(40, 30));
  static_cast<ISizedCell&>(thing).SetSize(C2DSize(40, 30));

  const IConst2DSize& asConst = static_cast<ISizedCell&>(thing);
  EXPECT_EQ(asConst.GetSize(), C2DSize(40, 30));
  EXPECT_EQ(&asConst, static_cast<const IConst2DSize*>(static_cast<ISizedObject*>(&thing)));
  EXPECT_EQ(listener.count, 1);
}
