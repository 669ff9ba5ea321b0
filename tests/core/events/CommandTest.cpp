/*
 * Checks that command objects call a member function on the receiver they were bound to, with or
 * without an argument or a result. The receivers record calls in a counter, a total and strings.
 * Each test binds commands to a local receiver, runs them directly, through an interface
 * reference, from a copy or through a wrapper, and then compares that record.
 */
#include "core/events/Command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Pollux::Core;

namespace {

// A class hierarchy with virtual bases and a non-zero base offset, as the
// framework's classes have.
struct IReceiver {
  virtual ~IReceiver() = default;
  virtual void Poke() = 0;
};

struct CCounterBase {
  virtual ~CCounterBase() = default;
  void Count() { ++count; }
  int Get() const { return count; }
  int count = 0;
};

struct CPadding {
  virtual ~CPadding() = default;
  double padding[3] = {1, 2, 3};
};

struct CReceiver : CPadding, virtual IReceiver, virtual CCounterBase {
  void Poke() override { pokes.push_back("poke"); }
  void Add(int n) { total += n; }
  // Can be const because it changes only the vector that labels points to; labels must be set
  // first, as it is not checked for null.
  void Label(const std::string& text) const { labels->push_back(text); }
  bool IsAbove(int n) { return total > n; }
  int Total() const { return total; }
  void Write(std::ostream& stream) { stream << "total=" << total; }

  std::vector<std::string> pokes;
  std::vector<std::string>* labels = nullptr;
  int total = 0;
};

struct CMorePadding {
  virtual ~CMorePadding() = default;
  char padding[24] = {};
};

struct CDeeper : CMorePadding, virtual CReceiver {};

TEST(Command, MemberFunctionsDeclaredInVirtualBasesReachTheRightObject) {
  CReceiver receiver;
  // C++ does not convert a pointer to a member of a virtual base into one of the derived class, so
  // the command has to accept the base's own member type.
  TCommand<CReceiver> count(&receiver, &CCounterBase::Count);
  TCommand<CReceiver> poke(&receiver, &IReceiver::Poke);
  ICommand& asInterface = count;
  asInterface.Execute();
  count.Execute();
  poke.Execute();
  EXPECT_EQ(2, receiver.count);
  EXPECT_EQ(std::vector<std::string>{"poke"}, receiver.pokes);

  // Here Count and Add both sit behind a virtual base of CDeeper, CCounterBase and CReceiver.
  CDeeper deeper;
  TCommand<CDeeper> deepCount(&deeper, &CCounterBase::Count);
  TArgCommand<CDeeper, int> deepAdd(&deeper, &CReceiver::Add);
  deepCount.Execute();
  deepAdd.Execute(5);
  EXPECT_EQ(1, deeper.count);
  EXPECT_EQ(5, deeper.total);
}

TEST(Command, CopiesCallTheSameObjectAndUnboundCommandsDoNothing) {
  CReceiver receiver;
  TArgCommand<CReceiver, int> add(&receiver, &CReceiver::Add);
  TArgCommand<CReceiver, int> copy = add;
  copy.Execute(3);
  add.Execute(4);
  // 3 through the copy and 4 through the original add up on one receiver.
  EXPECT_EQ(7, receiver.total);
  EXPECT_EQ(&receiver, copy.GetObject());

  TCommand<CReceiver>().Execute();
  TArgCommand<CReceiver, int>().Execute(1);
  // With no object bound, the bool result is false.
  EXPECT_FALSE((TReturnCommand<CReceiver, bool>().Execute()));
}

TEST(Command, ArgumentAndReturnVariants) {
  std::vector<std::string> labels;
  CReceiver receiver;
  receiver.labels = &labels;

  const CReceiver& constReceiver = receiver;
  TConstArgCommand<CReceiver, const std::string&> label(&constReceiver, &CReceiver::Label);
  TIArgCommand<const std::string&>& labelInterface = label;
  labelInterface.Execute("direct");

  std::string temporary = "stored";
  TArgCommandWrapper<TConstArgCommand<CReceiver, const std::string&>> wrapper(label, temporary);
  // The wrapper must hold its own copy of the string, or Execute would log "changed".
  temporary = "changed";
  wrapper.Execute();
  EXPECT_EQ((std::vector<std::string>{"direct", "stored"}), labels);

  TArgReturnCommand<CReceiver, bool, int> above(&receiver, &CReceiver::IsAbove);
  TReturnCommand<CReceiver, int> total(&receiver, &CReceiver::Total);
  receiver.total = 10;
  EXPECT_TRUE(above.Execute(9));
  // The comparison is strict, so 10 is not above 10.
  EXPECT_FALSE(above.Execute(10));
  EXPECT_EQ(10, total.Execute());

  std::ostringstream stream;
  TArgCommand<CReceiver, std::ostream&> write(&receiver, &CReceiver::Write);
  // A stream cannot be copied, so the wrapper has to refer to this one, and stream must outlive
  // it.
  TArgCommandWrapper<TArgCommand<CReceiver, std::ostream&>> writeLater(write, stream);
  writeLater.Execute();
  EXPECT_EQ("total=10", stream.str());
}

}  // namespace
