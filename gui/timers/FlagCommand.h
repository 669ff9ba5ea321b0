// A command that calls one member function of its object with a flag fixed
// when the command is made: what a window posts to its own thread to show,
// hide, enable or disable itself there.
#pragma once

#include "core/events/Command.h"

namespace Pollux {
namespace GUI {

template <class Owner>
class TFlagCommand : public Core::ICommand {
 public:
  TFlagCommand(Owner& owner, void (Owner::*member)(bool), bool flag)
      : m_owner(&owner), m_member(member), m_flag(flag) {}
  void Execute() override { (m_owner->*m_member)(m_flag); }

 private:
  Owner* m_owner;
  void (Owner::*m_member)(bool);
  bool m_flag;
};

}  // namespace GUI
}  // namespace Pollux
